/* designcore: the design family's base library (libdesigncore.so).
 *
 * Memory, texts, numbers, files, key files, ini files, expressions and
 * messages for the design libraries (roof, fit-out, exchange, dialogs), plus
 * the services every one of them shares: the family string table, the ini
 * and help paths, the product type and the binding of entries of other
 * libraries already loaded (dc_bind).
 *
 * Texts are zero-terminated 8-bit texts in the ANSI code page (CP1250);
 * paths may use "/" or "\" and are found on disk without regard to case.
 * Positions are 0-based. Every entry is a plain C function.
 *
 * Entries, by group:
 *   memory      heap_malloc heap_calloc heap_realloc heap_free heap_smart_free
 *   texts       str_alloc str_cpy str_ncpy str_cat str_len str_eq str_cmp
 *               str_trim str_ltrim str_cap str_ichr str_ipos str_tok
 *   numbers     convert_stol convert_stod convert_ltos pround fsgn
 *               sin_deg cos_deg atan_deg atan2_deg sort_quick
 *   files       fio_open fio_close fio_getstring fio_getchar fio_putstring
 *               fio_seek fio_makepath fio_divide fio_get_extention_pos
 *               fio_listdir fio_exist
 *   key files   env_open env_close env_set_delimiter env_put env_put_long
 *               env_put_double env_get env_get_long env_get_double
 *               env_read_file env_write_file env_count_elements
 *               env_list_elem_names
 *   ini files   mini_open mini_close mini_read_long mini_read_double
 *               mini_read_string mini_write_long mini_write_double
 *               mini_write_string
 *   expressions calc_init calc_expression calc_error
 *   messages    kq_message kq_error kq_set_sink
 *   shared      LoadStringID LoadStrID_n dc_load_string_table GetIniPath
 *               GetHelpPath GetParvoTyp dc_set_startup clock_date
 *   binding     dc_bind dc_bind_override dc_set_bind_log
 */
#ifndef DESIGNCORE_H
#define DESIGNCORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DC_EXPORT __attribute__((visibility("default")))
#else
#define DC_EXPORT
#endif

/* Longest path the path entries write into caller buffers, with its zero. */
#define DC_MAX_PATH 260

/* ---- Memory: one heap for every design library. -------------------------
 * Blocks of heap_malloc, heap_calloc, heap_realloc and str_alloc may be
 * passed between libraries and released by any of them with heap_free. */
DC_EXPORT void* heap_malloc(size_t size);
/* Zero-filled; null also when count x size overflows. */
DC_EXPORT void* heap_calloc(size_t count, size_t size);
/* The block resized, contents kept; null on failure, and then the old block
 * is still valid and still the caller's. A null block allocates. */
DC_EXPORT void* heap_realloc(void* block, size_t size);
/* Null is accepted and ignored. */
DC_EXPORT void heap_free(void* block);
/* Frees the block *variable holds and sets the variable to null. */
DC_EXPORT void heap_smart_free(void* variable);

/* ---- Texts. ------------------------------------------------------------- */
/* A heap copy (released with heap_free); null for a null text or no memory. */
DC_EXPORT char* str_alloc(const char* text);
DC_EXPORT char* str_cpy(char* target, const char* source);
/* At most n characters of source, then always a zero (target holds n + 1). */
DC_EXPORT char* str_ncpy(char* target, const char* source, int32_t n);
DC_EXPORT char* str_cat(char* target, const char* source);
DC_EXPORT int32_t str_len(const char* text); /* 0 for null */
/* Non-zero when equal (case-sensitive); two nulls are equal. */
DC_EXPORT int32_t str_eq(const char* a, const char* b);
/* Below, at or above 0 as a sorts before, equal to or after b (bytes). */
DC_EXPORT int32_t str_cmp(const char* a, const char* b);
/* In place; each returns its text. */
DC_EXPORT char* str_trim(char* text);  /* blanks and tabs off both ends */
DC_EXPORT char* str_ltrim(char* text); /* at the start */
DC_EXPORT char* str_cap(char* text);   /* capitals, CP1250 letters included */
/* Position of the first ch / the first occurrence of part; -1 when absent. */
DC_EXPORT int32_t str_ichr(const char* text, int32_t ch);
DC_EXPORT int32_t str_ipos(const char* text, const char* part);
/* Next token of text (first call) or of the text of the last call (text
 * null), split at any of separators; null when none is left. Cuts the text
 * in place. One state per thread. */
DC_EXPORT char* str_tok(char* text, const char* separators);

/* ---- Numbers. ----------------------------------------------------------- */
/* The leading number of a text (blanks first allowed); 0 when there is none. */
DC_EXPORT int32_t convert_stol(const char* text);
DC_EXPORT double convert_stod(const char* text);
/* Decimal text of value, blank-filled on the left to width; returns buffer
 * (which holds at least max(width, 11) + 1 bytes). */
DC_EXPORT char* convert_ltos(int32_t value, int32_t width, char* buffer);
/* Value rounded to a multiple of 10^-|n|: 0 and 1 (decimal places) and
 * -1 to -6 (powers of ten) are read alike, so n = 1 and n = -1 both round
 * to tenths. Halves, as the value is written in decimal, go away from zero
 * (2.5 -> 3, -0.25 -> -0.3 for n = 1, 1.005 -> 1.01 for n = -2). */
DC_EXPORT double pround(double value, int32_t n);
DC_EXPORT double fsgn(double value); /* -1 below 0, else 1 */
DC_EXPORT double sin_deg(double degrees);
DC_EXPORT double cos_deg(double degrees);
DC_EXPORT double atan_deg(double value);      /* degrees */
DC_EXPORT double atan2_deg(double y, double x); /* degrees */
DC_EXPORT void sort_quick(void* array, int32_t count, int32_t size,
                          int (*compare)(const void*, const void*));

/* ---- Files. ------------------------------------------------------------- */
typedef struct DcFile DcFile;
enum { DC_FIO_READ = 17, DC_FIO_CREATE = 18 };
/* Opens folder + name (an empty or null folder: name is the path; an empty
 * name: folder is the path). Mode 17 reads, 18 creates or truncates. Null on
 * failure. */
DC_EXPORT DcFile* fio_open(const char* folder, const char* name, int32_t mode);
DC_EXPORT int32_t fio_close(DcFile* file); /* 0 when all was written */
/* Reads one line without its line end (LF or CR LF) into buffer of maximum
 * bytes; a longer line comes in pieces of maximum - 1. 0 when a line was
 * read; non-zero at the end of the file or on an error. */
DC_EXPORT int32_t fio_getstring(DcFile* file, int32_t maximum, char* buffer);
DC_EXPORT int32_t fio_getchar(DcFile* file, char* out); /* 0 when read */
/* Writes the text as it is (flags: 0). 0 on success. */
DC_EXPORT int32_t fio_putstring(DcFile* file, const char* text, int32_t flags);
/* whence 0 from the start, 1 from here, 2 from the end; 0 on success. */
DC_EXPORT int32_t fio_seek(DcFile* file, int32_t offset, int32_t whence);
/* target = folder + separator + name (drive is ignored; may be null).
 * Non-zero on success; 0 when the path would not fit DC_MAX_PATH. */
DC_EXPORT int32_t fio_makepath(char* target, const char* drive, const char* folder,
                               const char* name);
/* Splits a path into drive (always empty here), folder (with its final
 * separator) and file name; each buffer (DC_MAX_PATH bytes) may be null. */
DC_EXPORT int32_t fio_divide(const char* path, char* drive, char* folder, char* name);
/* Position of the dot of the file name's extension; -1 when none. */
DC_EXPORT int32_t fio_get_extention_pos(const char* path);
/* One entry of fio_listdir: the name at byte 0, the flags word at byte 80. */
typedef struct DcDirEntry {
  char name[80];
  int32_t flags; /* DC_LIST_FILES for a file, DC_LIST_FOLDERS for a folder */
  char reserved[12];
} DcDirEntry;
enum { DC_LIST_FILES = 1, DC_LIST_FOLDERS = 2 };
/* The entries of folder matching pattern ("*", "*.ovo") of the kinds in
 * kinds (DC_LIST_FILES | DC_LIST_FOLDERS), "." and ".." left out, sorted by
 * name. 0 with a heap array (heap_free; null when count is 0); -1 when the
 * folder cannot be read. Names longer than 79 bytes are left out. */
DC_EXPORT int32_t fio_listdir(const char* folder, const char* pattern, int32_t kinds,
                              DcDirEntry** entries, int32_t* count);
DC_EXPORT int32_t fio_exist(const char* folder, const char* name);

/* ---- Key files: sections of keys with text values. ----------------------
 * In memory until env_write_file; read back by env_read_file. The file form
 * is our own: "[section]" lines, "key=value" lines, "\" escapes for line
 * breaks, tabs and "\" in values, CP1250 bytes kept. Names are compared
 * without regard to case. */
typedef struct DcEnv DcEnv;
DC_EXPORT DcEnv* env_open(int32_t kind, int32_t flags);
DC_EXPORT int32_t env_close(DcEnv* env, int32_t flags);
/* Sets the character between a key's prefix and its field when delimiter is
 * not null; returns the character in force (default '.'). */
DC_EXPORT char env_set_delimiter(DcEnv* env, const char* delimiter);
DC_EXPORT int32_t env_put(DcEnv* env, const char* section, const char* key, const char* value);
DC_EXPORT int32_t env_put_long(DcEnv* env, const char* section, const char* key, int32_t value);
DC_EXPORT int32_t env_put_double(DcEnv* env, const char* section, const char* key, double value);
/* Copies the value into buffer (size bytes, cut to fit); the value's length,
 * below 1 when the key is missing (-1) or empty (0). */
DC_EXPORT int32_t env_get(DcEnv* env, const char* section, const char* key, char* buffer,
                          int32_t size);
/* 0 when found and read; otherwise *value is untouched. */
DC_EXPORT int32_t env_get_long(DcEnv* env, const char* section, const char* key, int32_t* value);
DC_EXPORT int32_t env_get_double(DcEnv* env, const char* section, const char* key,
                                 double* value);
/* 0 when the file was read (its sections join those held). */
DC_EXPORT int32_t env_read_file(const char* path, DcEnv* env);
/* 0 when written (a new file renamed over the old one). */
DC_EXPORT int32_t env_write_file(const char* path, DcEnv* env);
DC_EXPORT int32_t env_count_elements(DcEnv* env, int32_t a, int32_t b, int32_t c);
/* The section names separated by 0x01 into buffer of maxLen bytes; 0, or -7
 * when the buffer is too small (then it holds an empty text). */
DC_EXPORT int32_t env_list_elem_names(DcEnv* env, int32_t a, int32_t b, int32_t c, int32_t d,
                                      int32_t maxLen, char* buffer);

/* ---- Ini files over the platform's ini files. ---------------------------
 * Sections and keys are found whatever their case; CP1250 bytes are kept;
 * writes are collected and written at mini_close (a new file renamed over the
 * old one). */
typedef struct DcIni DcIni;
enum { DC_INI_WRITE = 0, DC_INI_READ = 4, DC_INI_READ_ALT = 6 };
/* folder + file, or file alone as a full path when folder is null or empty.
 * Readers (4, 6) need an existing file; a writer (0) may make a new one. */
DC_EXPORT DcIni* mini_open(const char* folder, const char* file, int32_t mode);
/* Writes what changed, closes and clears *handle. 0 on success; non-zero
 * (after a kq_error naming the file) when the file could not be written. */
DC_EXPORT int32_t mini_close(DcIni** handle);
/* Results of the readers: 0 read (only then is the value written);
 * DC_INI_NO_SECTION, DC_INI_NO_KEY, DC_INI_BAD_VALUE, -1 for a bad handle. */
enum { DC_INI_NO_SECTION = 1, DC_INI_NO_KEY = 2, DC_INI_BAD_VALUE = 3 };
DC_EXPORT int32_t mini_read_long(DcIni* h, const char* section, const char* key, int32_t* value);
/* A point or a comma as decimal sign. */
DC_EXPORT int32_t mini_read_double(DcIni* h, const char* section, const char* key, double* value);
/* Copies at most *size - 1 bytes and a zero; a longer value is cut. Further
 * arguments some callers pass (a maximum) are ignored. */
DC_EXPORT int32_t mini_read_string(DcIni* h, const char* section, const char* key, char* buffer,
                                   int32_t* size, ...);
/* 0 on success. */
DC_EXPORT int32_t mini_write_long(DcIni* h, const char* section, const char* key, int32_t value);
DC_EXPORT int32_t mini_write_double(DcIni* h, const char* section, const char* key, double value);
DC_EXPORT int32_t mini_write_string(DcIni* h, const char* section, const char* key,
                                    const char* value);

/* ---- Expressions: numbers (point or comma), + - * / ^, parentheses,
 * unary signs, pi, and sqrt abs sin cos tan atan (degrees) of one argument. */
enum {
  DC_CALC_OK = 0,
  DC_CALC_SYNTAX = 1,      /* unexpected character or end */
  DC_CALC_PARENTHESIS = 2, /* unbalanced */
  DC_CALC_DIVISION = 3,    /* by zero */
  DC_CALC_DOMAIN = 4,      /* a function outside its range, an infinite result */
  DC_CALC_EMPTY = 5,
};
/* Significant digits the results are rounded to (7 for floats; 0 or above
 * 17: full precision). */
DC_EXPORT int32_t calc_init(int32_t digits);
/* *result and *ok (1 / 0); returns the error code. */
DC_EXPORT int32_t calc_expression(const char* text, double* result, int32_t* ok);
/* The last expression's error code and the 0-based position where it was
 * found (position may be null); returns the code. */
DC_EXPORT int32_t calc_error(int32_t* code, int32_t* position);

/* ---- Messages. ---------------------------------------------------------- */
enum { DC_KQ_MESSAGE = 0, DC_KQ_ERROR = 1 };
/* The host's message sink: kind, the text (CP1250), the two words the
 * callers pass, source and line. Its result is the entries' result. */
typedef int32_t (*kq_sink)(int32_t kind, const char* text, int32_t a, int32_t b,
                           const char* source, int32_t line);
/* Sets the sink (null: back to the default, one stderr line
 * "source:line: text" in UTF-8 and the result 1, as after OK). */
DC_EXPORT void kq_set_sink(kq_sink sink);
DC_EXPORT int32_t kq_message(const char* text, int32_t a, int32_t b, const char* source,
                             int32_t line);
DC_EXPORT int32_t kq_error(const char* text, int32_t a, int32_t b, const char* source,
                           int32_t line);

/* ---- Shared services of the family. -------------------------------------
 * The string table: data/designdlg/strings.txt beside the library, UTF-8
 * lines "id<TAB>text" ("#" lines are comments; "\n", "\t", "\\" escapes),
 * served in CP1250. One shared buffer: the next call overwrites it. */
DC_EXPORT const char* LoadStringID(int32_t id);       /* "" when missing */
DC_EXPORT const char* LoadStrID_n(int32_t id, int32_t n); /* text + decimal n */
/* Replaces the table with the file at path (UTF-8 form as above; null: the
 * table beside the library again). 0 when read. */
DC_EXPORT int32_t dc_load_string_table(const char* path);
/* The family ini file: as set by the start-up, else "Parvo.ini" in the
 * program's configuration folder ($XDG_CONFIG_HOME/archdesk, writable where
 * the program's own folder may not be); never null. */
DC_EXPORT const char* GetIniPath(void);
/* The family help file, as set by the start-up, else "Parvo.hlp" beside the
 * library; never null. */
DC_EXPORT const char* GetHelpPath(void);
/* The low 16 bits of the product number the start-up stored (0 before). */
DC_EXPORT int32_t GetParvoTyp(void);
/* Stores what designdlg's ShowStartup is given: null paths keep the earlier
 * ones; the product number is always stored. */
DC_EXPORT void dc_set_startup(int32_t product, const char* iniPath, const char* helpPath);
/* Today as "DD.MM.YYYY" into buffer (11 bytes); returns buffer. */
DC_EXPORT char* clock_date(char* buffer);

/* ---- Binding entries of libraries above or beside. ----------------------
 * dc_bind takes the library only when the process has loaded it already
 * (it never loads one), looks the entry up and keeps the answer. When the
 * library or the entry is absent it answers null, and the log (stderr) gets
 * one line naming both, once per pair. Library names as for the platform's
 * loader: "designdlg", "libdesigndlg" and "libdesigndlg.so" name one library
 * and reach one binding and one override (designlibs.h has the names). */
DC_EXPORT void* dc_bind(const char* library, const char* entry);
/* Tests: entry of library answers function from now on (null removes the
 * override and forgets what was cached for the pair). */
DC_EXPORT void dc_bind_override(const char* library, const char* entry, void* function);
/* Whether dc_bind's lines reach the log (on until set): the drawing program
 * turns them off unless it is started with --verbose, since a user who
 * starts it from a terminal reads only what went wrong. */
DC_EXPORT void dc_set_bind_log(int32_t on);

#ifdef __cplusplus
}
#endif

/* The entries the loader binds, in this header's order. */
#define DESIGNCORE_ENTRY_NAMES                                                              \
  "heap_malloc", "heap_calloc", "heap_realloc", "heap_free", "heap_smart_free", "str_alloc", \
      "str_cpy", "str_ncpy", "str_cat", "str_len", "str_eq", "str_cmp", "str_trim",         \
      "str_ltrim", "str_cap", "str_ichr", "str_ipos", "str_tok", "convert_stol",             \
      "convert_stod", "convert_ltos", "pround", "fsgn", "sin_deg", "cos_deg", "atan_deg",    \
      "atan2_deg", "sort_quick", "fio_open", "fio_close", "fio_getstring", "fio_getchar",    \
      "fio_putstring", "fio_seek", "fio_makepath", "fio_divide", "fio_get_extention_pos",   \
      "fio_listdir", "fio_exist", "env_open", "env_close", "env_set_delimiter", "env_put",   \
      "env_put_long", "env_put_double", "env_get", "env_get_long", "env_get_double",        \
      "env_read_file", "env_write_file", "env_count_elements", "env_list_elem_names",       \
      "mini_open", "mini_close", "mini_read_long", "mini_read_double", "mini_read_string",   \
      "mini_write_long", "mini_write_double", "mini_write_string", "calc_init",              \
      "calc_expression", "calc_error", "kq_set_sink", "kq_message", "kq_error",              \
      "LoadStringID", "LoadStrID_n", "dc_load_string_table", "GetIniPath", "GetHelpPath",    \
      "GetParvoTyp", "dc_set_startup", "clock_date", "dc_bind", "dc_bind_override", \
      "dc_set_bind_log"

#endif /* DESIGNCORE_H */
