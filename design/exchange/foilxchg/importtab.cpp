// The import callback table every reader hands its elements to, and the
// import layer list of the layers a reader met.
#include <cstring>
#include <unordered_set>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"

namespace {
ImportCallbackTable* g_table = nullptr;
// The tables the library allocated itself: only those does it free. A
// host's own table stays the host's.
std::unordered_set<ImportCallbackTable*> g_owned;

void Release(ImportCallbackTable* t) {
  if (t && g_owned.erase(t)) heap_free(t);
}
ImportLayerNode* g_layers = nullptr;
}  // namespace

namespace foil {
ImportCallbackTable* SwapTable(ImportCallbackTable* t) {
  ImportCallbackTable* old = g_table;
  g_table = t;
  return old;
}
void* Slot(int i) { return g_table && i >= 0 && i < 19 ? g_table->slot[i] : nullptr; }
}  // namespace foil

extern "C" {

int32_t import_selection(char* file, char* folder, char* format) {
  if (file) std::strcpy(file, "bsp.dxf");
  if (folder) std::strcpy(folder, "daten");
  if (format) std::strcpy(format, "DXF");
  return 0;
}

ImportCallbackTable* import_init_ifl(ImportCallbackTable* t) {
  if (!t) {
    t = static_cast<ImportCallbackTable*>(heap_calloc(1, sizeof(ImportCallbackTable)));
    if (!t) return nullptr;
    g_owned.insert(t);
  }
  if (g_table != t) Release(g_table);
  std::memset(t, 0, sizeof *t);
  t->slot[IFL_SELECTION] = reinterpret_cast<void*>(&import_selection);
  g_table = t;
  return t;
}

ImportCallbackTable* import_get_ifl(ImportCallbackTable* t, int32_t mode) {
  if (mode == 1) {
    // Installing a table never frees the one before: a host switches
    // between tables it holds and comes back to the first. Only installing
    // none frees the current table (one the library made; a host's own
    // table stays the host's).
    if (!t) Release(g_table);
    g_table = t;
  }
  return g_table;
}

void import_free_ifl(void) {
  Release(g_table);
  g_table = nullptr;
}

ImportLayerNode* import_handle_layerlist(ImportLayerNode* node, int32_t mode) {
  if (mode == 1) {
    g_layers = node;
  } else if (mode == 2) {
    while (g_layers) {
      ImportLayerNode* next = g_layers->next;
      heap_free(g_layers->name);
      heap_free(g_layers);
      g_layers = next;
    }
    return nullptr;
  }
  return g_layers;
}

int32_t import_add_layerlist(const char* name, int32_t number) {
  if (!name) return -1;
  auto* n = static_cast<ImportLayerNode*>(heap_calloc(1, sizeof(ImportLayerNode)));
  if (!n) return -1;
  n->name = str_alloc(name);
  if (!n->name) {
    heap_free(n);
    return -1;
  }
  n->number = number;
  n->flag = 1;
  ImportLayerNode** tail = &g_layers;
  while (*tail) tail = &(*tail)->next;
  *tail = n;
  return 0;
}

int32_t import_get_layernr(const char* name) {
  if (!name) return -1;
  for (ImportLayerNode* n = g_layers; n; n = n->next)
    if (str_eq(n->name, name)) return n->number;
  return -1;
}

}  // extern "C"
