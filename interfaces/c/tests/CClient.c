/* A C program on the C interface, as a GTK or FLTK program would use it:
 *   c_client requests VIEWER HELPFILE
 *       asks for the contents, context 1001, the keyword topic1#anchor1, the
 *       topic topic3 and, placed, context 1001 again; then ends without
 *       closing or freeing anything: the library closes what still shows.
 *   c_client close VIEWER HELPFILE
 *       shows HELPFILE and other.varnel in the program's directory, asks
 *       whether help shows and closes it through a second handle, one
 *       without a help file.
 *   c_client missing VIEWER HELPFILE
 *       asks for the contents twice, with no viewer program at VIEWER.
 * Prints each call's status and message; on Linux it also fails when a Qt
 * library is mapped into it. */
#include "varnel-help.h"

#include <stdio.h>
#include <string.h>

static int Report(const char* what, varnel_help* help, varnel_help_status status)
{
    printf("%s %d %s\n", what, (int)status, varnel_help_message(help));
    return status == VARNEL_HELP_OK;
}

static int QtMapped(void)
{
    int found = 0;
#ifdef __linux__
    char line[4096];
    FILE* maps = fopen("/proc/self/maps", "re");
    if (!maps)
        return 1;
    while (fgets(line, sizeof line, maps))
        if (strstr(line, "libQt")) {
            printf("mapped: %s", line);
            found = 1;
        }
    fclose(maps);
#endif
    return found;
}

int main(int argc, char** argv)
{
    varnel_help* help = NULL;
    int ok = 1;
    if (argc != 4 || varnel_help_new(argv[3], &help) != VARNEL_HELP_OK)
        return 2;
    ok &= Report("viewer", help, varnel_help_set_viewer(help, argv[2]));
    if (strcmp(argv[1], "close") == 0) {
        varnel_help* other = NULL;
        int showing = -1;
        ok &= Report("contents", help, varnel_help_show_contents(help));
        ok &= Report("file", help, varnel_help_set_file(help, "other.varnel"));
        ok &= Report("context", help, varnel_help_show_context(help, 7));
        ok &= Report("showing", help, varnel_help_is_showing(help, &showing));
        printf("showing %d\n", showing);
        ok &= varnel_help_new(NULL, &other) == VARNEL_HELP_OK;
        ok &= Report("viewer", other, varnel_help_set_viewer(other, argv[2]));
        ok &= Report("close", other, varnel_help_close(other));
        varnel_help_free(other);
        varnel_help_free(help);
        help = NULL;
    } else if (strcmp(argv[1], "missing") == 0) {
        Report("contents", help, varnel_help_show_contents(help));
        Report("contents", help, varnel_help_show_contents(help));
    } else {
        ok &= Report("contents", help, varnel_help_show_contents(help));
        ok &= Report("context", help, varnel_help_show_context(help, 1001));
        ok &= Report("keyword", help, varnel_help_show_keyword(help, "topic1#anchor1"));
        ok &= Report("topic", help, varnel_help_show_topic(help, "topic3"));
        ok &= Report("placement", help, varnel_help_set_placement(help, 900, 120, 774, 598, 1));
        ok &= Report("context", help, varnel_help_show_context(help, 1001));
    }
    if (QtMapped())
        ok = 0;
    /* Freed as a program would; what still shows is closed at exit all the same. */
    varnel_help_free(help);
    return ok ? 0 : 1;
}
