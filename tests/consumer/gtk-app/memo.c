/* Memo: a note with a title and a body. F1 shows the help of the entry that
 * has the focus, or the window's; the Contents button shows the contents. */
#include <gtk/gtk.h>
#include <varnel-help.h>

static varnel_help* help;

/* A widget's help: a context number, or a keyword with an optional #anchor. */
static void set_help_context(GtkWidget* widget, int context)
{
    g_object_set_data(G_OBJECT(widget), "help-context", GINT_TO_POINTER(context));
}

static void set_help_keyword(GtkWidget* widget, const char* keyword)
{
    g_object_set_data(G_OBJECT(widget), "help-keyword", (gpointer)keyword);
}

/* A request that failed, such as one for a viewer that is not installed,
 * is shown with the library's message. */
static void report(GtkWidget* window, varnel_help_status status)
{
    GtkWidget* box;
    if (status == VARNEL_HELP_OK)
        return;
    box = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                 varnel_help_message(help));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

/* F1: the help of the focused widget, else of its nearest parent with help
 * of its own; the window's is the last. */
static gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer data)
{
    GtkWidget* widget;
    (void)data;
    if (event->keyval != GDK_KEY_F1)
        return FALSE;
    for (widget = gtk_window_get_focus(GTK_WINDOW(window)); widget; widget = gtk_widget_get_parent(widget)) {
        const char* keyword = g_object_get_data(G_OBJECT(widget), "help-keyword");
        int context = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "help-context"));
        if (keyword) {
            report(window, varnel_help_show_keyword(help, keyword));
            return TRUE;
        }
        if (context != 0) {
            report(window, varnel_help_show_context(help, context));
            return TRUE;
        }
    }
    report(window, varnel_help_show_context(help, 1000));
    return TRUE;
}

static void on_contents(GtkButton* button, gpointer window)
{
    (void)button;
    report(window, varnel_help_show_contents(help));
}

int main(int argc, char* argv[])
{
    GtkWidget *window, *grid, *title, *body, *contents;
    gtk_init(&argc, &argv);
    /* Relative to the program's own directory, from whatever working folder. */
    if (varnel_help_new("help/Memo.varnel", &help) != VARNEL_HELP_OK)
        return 1;

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Memo");
    gtk_window_set_default_size(GTK_WINDOW(window), 360, 110);
    set_help_context(window, 1000);
    grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    gtk_container_add(GTK_CONTAINER(window), grid);

    title = gtk_entry_new();
    gtk_widget_set_hexpand(title, TRUE);
    set_help_context(title, 1001); /* the topic bound to context 1001 */
    body = gtk_entry_new();
    set_help_keyword(body, "body#lines"); /* a page and a place on it */
    contents = gtk_button_new_with_mnemonic("_Contents");
    gtk_widget_set_halign(contents, GTK_ALIGN_START);
    gtk_grid_attach(GTK_GRID(grid), title, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), body, 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), contents, 0, 2, 1, 1);

    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), NULL);
    g_signal_connect(contents, "clicked", G_CALLBACK(on_contents), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    /* The library closes the help it opened when the program ends. */
    varnel_help_free(help);
    return 0;
}
