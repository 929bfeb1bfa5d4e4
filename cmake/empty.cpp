// An empty unit: lets a library be declared before its first source lands.
