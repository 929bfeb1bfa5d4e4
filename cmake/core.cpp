// archdesk_core gathers the drawing program's module libraries; it has no code of its own.
