/* A host at its smallest: loads the module by its path as a site's host does,
 * finds the three entry points in that very file, releases it and unloads it. */
#define _GNU_SOURCE /* dladdr */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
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
