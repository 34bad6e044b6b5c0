/* A C program that loads the library at run time, as an interpreter's
 * foreign-function interface does:
 *   c_loader LIBRARY VIEWER HELPFILE
 * loads LIBRARY, asks for context 1001 of HELPFILE, unloads it again and
 * ends. The library stays (its reaper thread runs its code), and closes at
 * the process's exit what still shows. */
#include "varnel-help.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef varnel_help_status (*new_function)(const char*, varnel_help**);
typedef varnel_help_status (*set_function)(varnel_help*, const char*);
typedef varnel_help_status (*context_function)(varnel_help*, int);
typedef void (*free_function)(varnel_help*);

static int Mapped(const char* name)
{
    char line[4096];
    int found = 0;
    FILE* maps = fopen("/proc/self/maps", "re");
    if (!maps)
        return -1;
    while (!found && fgets(line, sizeof line, maps))
        found = strstr(line, name) != NULL;
    fclose(maps);
    return found;
}

int main(int argc, char** argv)
{
    void* library;
    new_function make;
    set_function set_viewer;
    context_function show_context;
    free_function release;
    varnel_help* help = NULL;
    int ok;
    if (argc != 4 || !(library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)))
        return 2;
    /* Through a void* first: ISO C has no cast from an object pointer to a function pointer. */
    *(void**)&make = dlsym(library, "varnel_help_new");
    *(void**)&set_viewer = dlsym(library, "varnel_help_set_viewer");
    *(void**)&show_context = dlsym(library, "varnel_help_show_context");
    *(void**)&release = dlsym(library, "varnel_help_free");
    if (!make || !set_viewer || !show_context || !release)
        return 2;
    ok = make(argv[3], &help) == VARNEL_HELP_OK && set_viewer(help, argv[2]) == VARNEL_HELP_OK &&
         show_context(help, 1001) == VARNEL_HELP_OK;
    release(help);
    printf("context %s\n", ok ? "shown" : "refused");
    if (dlclose(library) != 0)
        return 1;
    printf("after unloading: %s\n", Mapped("libvarnel-help.so") == 1 ? "still mapped" : "gone");
    return ok ? 0 : 1;
}
