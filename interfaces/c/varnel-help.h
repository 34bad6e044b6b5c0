/* Varnel help for C programs: F1 help, the table of contents, topics and
 * keywords from the Varnel help viewer, for any toolkit (GTK, wxWidgets,
 * FLTK, ...) and any language with a C foreign-function interface.
 *
 *     varnel_help *help = NULL;
 *     varnel_help_new("help/Notes.varnel", &help);      once, at start-up
 *     varnel_help_show_context(help, 1001);             F1 on a control
 *     varnel_help_show_contents(help);                  Help > Contents
 *
 * Each request starts the viewer program once, with one command line; the
 * library remembers the help files it opened and, when the program ends (or
 * on varnel_help_close), closes those still showing.
 *
 * Strings: every string in and out is UTF-8 and ends with a NUL. A string
 * handed in is copied before the call returns; the caller keeps it. A string
 * handed out belongs to the handle and stays valid until the next call with
 * that handle, or until it is freed.
 *
 * Failures: every function that sets or asks for something returns a status;
 * those that hand out a string return "" where they have none. Nothing is
 * thrown, nothing aborts: a null handle, a null string, a string that is not
 * UTF-8 are refused with their status, like every other failure, and
 * varnel_help_message tells what failed, in the words the help viewer bridge
 * uses, such as
 *     Unable to locate help viewer "/usr/lib/brivex/Brivex.exe"
 *
 * Threads: any thread may call; the calls are carried out one at a time.
 *
 * Link with `pkg-config --cflags --libs varnel-help`, or, with CMake,
 * find_package(VarnelHelp) and the target Varnel::HelpC. */
#ifndef VARNEL_HELP_H
#define VARNEL_HELP_H

#if defined(_WIN32)
#if defined(VARNEL_HELP_BUILDING)
#define VARNEL_HELP_API __declspec(dllexport)
#else
#define VARNEL_HELP_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define VARNEL_HELP_API __attribute__((visibility("default")))
#else
#define VARNEL_HELP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The help of one application: its help file, the viewer program that shows
 * it and where the help window goes. Made by varnel_help_new, freed by
 * varnel_help_free. All handles of a process share one help viewer bridge,
 * with one list of the help files it opened. */
typedef struct varnel_help varnel_help;

typedef enum varnel_help_status {
    VARNEL_HELP_OK = 0,
    /* The handle is null. */
    VARNEL_HELP_NULL_HANDLE = 1,
    /* A string or a pointer for a result is null where one is needed. */
    VARNEL_HELP_NULL_ARGUMENT = 2,
    /* A string is not UTF-8 throughout. */
    VARNEL_HELP_INVALID_UTF8 = 3,
    /* A request to show help, but the handle has no help file. */
    VARNEL_HELP_NO_HELP_FILE = 4,
    /* No file at the viewer program's path: "Unable to locate help viewer ...".
     * Looked for at each request until a viewer program has been found once
     * in the process; after that, a program gone is VIEWER_NOT_STARTED. */
    VARNEL_HELP_VIEWER_NOT_FOUND = 5,
    /* The viewer program is there but could not be started:
     * "Unable to start help viewer ...: " and the system's reason. */
    VARNEL_HELP_VIEWER_NOT_STARTED = 6,
    /* Memory ran out. */
    VARNEL_HELP_NO_MEMORY = 7,
    /* Any other failure of the help system, with its message. */
    VARNEL_HELP_FAILED = 8
} varnel_help_status;

/* Makes a handle for the help file `help_file` and puts it in *help; on
 * failure *help is set to NULL.
 *   help_file  the help file (.varnel); a relative path is taken relative to
 *              the directory of the running program, not the working
 *              directory. NULL or "" for none yet (varnel_help_set_file).
 * The viewer program is, until varnel_help_set_viewer says otherwise, the one
 * the viewer's package installs (on Linux /usr/lib/brivex/Brivex.exe, below
 * the prefix this library was installed to) where it is there, else
 * Brivex.exe in the program's directory. No placement, not on top.
 * Fails with VARNEL_HELP_NULL_ARGUMENT (help is NULL),
 * VARNEL_HELP_INVALID_UTF8, VARNEL_HELP_NO_MEMORY; a failed call makes no
 * handle, so varnel_help_message(NULL) does not tell more than the status. */
VARNEL_HELP_API varnel_help_status varnel_help_new(const char* help_file, varnel_help** help);

/* Frees the handle; NULL does nothing. Help windows stay open: the library
 * closes what it opened when the program ends, or on varnel_help_close. */
VARNEL_HELP_API void varnel_help_free(varnel_help* help);

/* Sets the help file, as varnel_help_new takes it (NULL or "" for none). */
VARNEL_HELP_API varnel_help_status varnel_help_set_file(varnel_help* help, const char* help_file);

/* The help file as its full path; "" for none or a null handle. */
VARNEL_HELP_API const char* varnel_help_file(const varnel_help* help);

/* Sets the viewer program's path; a relative path is taken relative to the
 * program's directory; NULL or "" goes back to the default above. Nothing is
 * checked here: the next request does. */
VARNEL_HELP_API varnel_help_status varnel_help_set_viewer(varnel_help* help, const char* viewer_program);

/* The viewer program's full path; "" for a null handle. */
VARNEL_HELP_API const char* varnel_help_viewer(const varnel_help* help);

/* Where the help window opens, for every request to show help from now on:
 * its outer frame (title bar and border included) at left, top, of width x
 * height, in device pixels of the virtual desktop; stay_on_top non-zero to
 * keep it above other windows. 0, 0 for left and top asks for no placement at
 * all; 0, 0 for the size for a position alone; stay on top goes only with a
 * size. All zero, the default, leaves the window to the viewer. */
VARNEL_HELP_API varnel_help_status varnel_help_set_placement(varnel_help* help, int left, int top, int width,
                                                             int height, int stay_on_top);

/* Shows the help file's table of contents. */
VARNEL_HELP_API varnel_help_status varnel_help_show_contents(varnel_help* help);

/* Shows the topic bound to the context number `context` (a 32-bit int; 0
 * shows the help file from its start, as the contents do). This is F1's call
 * for a control with a help context. */
VARNEL_HELP_API varnel_help_status varnel_help_show_context(varnel_help* help, int context);

/* Shows the help for `keyword`: the page "keyword.html", and with a part
 * from "#" on, that place on the page ("body#lines": body.html#lines). ""
 * is a keyword too. Fails with VARNEL_HELP_NULL_ARGUMENT for NULL. */
VARNEL_HELP_API varnel_help_status varnel_help_show_keyword(varnel_help* help, const char* keyword);

/* Shows the topic `topic`, with an optional "#anchor": the same page
 * addresses as a keyword gives. */
VARNEL_HELP_API varnel_help_status varnel_help_show_topic(varnel_help* help, const char* topic);

/* Sets *showing to 1 when the viewer program shows help (any help file, for
 * this user), else 0; a handle without a help file answers 0. Never starts
 * the viewer program and works without it. */
VARNEL_HELP_API varnel_help_status varnel_help_is_showing(varnel_help* help, int* showing);

/* Closes the help windows that the library opened, through any handle, and
 * that still show; the others are left alone. Also without a help file. */
VARNEL_HELP_API varnel_help_status varnel_help_close(varnel_help* help);

/* What the last call with this handle failed with; "" after a success. For
 * NULL: the message of a null handle. */
VARNEL_HELP_API const char* varnel_help_message(const varnel_help* help);

#ifdef __cplusplus
}
#endif

#endif /* VARNEL_HELP_H */
