/* A host at its smallest: loads the module by its path as a site's host does,
 * finds the three entry points in that very file, releases it and unloads it.
 * With EXTENSION, it also opens its own SQLite handle and loads Oracle's
 * comparison rules into it, as a host must before handing a handle over. */
#define _GNU_SOURCE /* dladdr */
#include <dlfcn.h>
#include <limits.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The host's handle with the rules: the marker answers, and upper() and the
 * collation work beyond ASCII. */
static int loadRules(const char* extension)
{
    sqlite3* db = NULL;
    char* error = NULL;
    sqlite3_stmt* st = NULL;
    int ok = 0;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, NULL) == SQLITE_OK
        && sqlite3_load_extension(db, extension, NULL, &error) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT kaldo_oracle_rules(), upper('ção'), 'Édson' < 'Fábio' COLLATE PT_BR", -1, &st, NULL)
               == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        const char* upper = (const char*)sqlite3_column_text(st, 1);
        ok = sqlite3_column_int(st, 0) >= 1 && upper && strcmp(upper, "ÇÃO") == 0 && sqlite3_column_int(st, 2) == 1;
    }
    if (!ok)
        fprintf(stderr, "the rules from %s: %s\n", extension, error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: %s MODULE [EXTENSION]\n", argv[0]);
        return 2;
    }
    if (argc == 3 && loadRules(argv[2]) != 0)
        return 1;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    static const char* const exports[] = {"DBSync", "Ex_F_RSaldoDisponivelVencimento", "LibExit"};
    void* entry[3];
    for (int i = 0; i < 3; ++i) {
        entry[i] = dlsym(module, exports[i]);
        if (!entry[i]) {
            fprintf(stderr, "missing export %s\n", exports[i]);
            return 1;
        }
    }
    /* The entry points come from the file asked for, not from a copy the
     * loader found elsewhere. */
    Dl_info info;
    char wanted[PATH_MAX], found[PATH_MAX];
    if (!dladdr(entry[2], &info) || !info.dli_fname || !realpath(argv[1], wanted)
        || !realpath(info.dli_fname, found) || strcmp(wanted, found) != 0) {
        fprintf(stderr, "the entry points are not those of %s\n", argv[1]);
        return 1;
    }
    void (*libExit)(void);
    memcpy(&libExit, &entry[2], sizeof libExit);
    libExit();
    if (dlclose(module) != 0) {
        fprintf(stderr, "dlclose: %s\n", dlerror());
        return 1;
    }
    printf("loaded %s\n", found);
    return 0;
}
