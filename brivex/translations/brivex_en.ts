<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Brivex::ArchiveNavigation</name>
    <message>
        <source>The search index of this help file is damaged, so search is not available: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This help file has no search index.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This search is too long: %1 bytes, of at most %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This search has %1 different words and phrases; search for at most %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A phrase in this search has %1 words; a phrase may have at most %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::DocumentationSet</name>
    <message>
        <source>The help file &quot;%1&quot; is in the documentation set already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file &quot;%1&quot; is not in the documentation set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The documentation set holds %1 help files, as many as it can: &quot;%2&quot; was not added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add &quot;%1&quot; to the documentation set: it is not a help file that can be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::PagePrinting</name>
    <message>
        <source>Unable to write the PDF file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a symbolic link; choose a file name of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::ParameterString</name>
    <message>
        <source>The context number is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the window position is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the window size is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file name is empty: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The parameter string has no closing quote after the help file: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected a context number, a quoted page, &quot;close&quot; or &quot;/defpos:&quot; after the help file: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window placement is not X,Y[,W,H[,stayontop]]: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many arguments; expected a help file and at most one of a context number, a page or &quot;close&quot;: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No help file given; expected &quot;FILE&quot; [close | CONTEXT | &quot;PAGE&quot;] [/defpos:X,Y[,W,H[,stayontop]]]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; needs a help file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing may follow the documentation set&apos;s option: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 FILE [close | CONTEXT | PAGE] [/defpos:X,Y[,W,H[,stayontop]]]
       %1 &apos;&quot;FILE&quot; [close | CONTEXT | &quot;PAGE&quot;] [/defpos:X,Y[,W,H[,stayontop]]]&apos;
       %1 --add-to-set FILE | --remove-from-set FILE | --list-set
       %1 --help | --version
Shows the Varnel help file FILE in a window: its contents, the page of the help context CONTEXT, or
the page PAGE (such as index.html?topic1.html#anchor1); &quot;close&quot; closes its window. /defpos: puts
the window&apos;s outer frame at X,Y, W by H device pixels in size, kept above other windows with
stayontop. The second form, one argument with the names in quotes, is the one applications use.
--add-to-set and --remove-from-set change your documentation set, the help files shown together in
one window; --list-set lists them. Use -- before a FILE whose name begins with &apos;-&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::Protocol</name>
    <message>
        <source>The request is cut off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create a local socket: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The socket path &quot;%1&quot; is longer than a local socket address can hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to send the request to the running viewer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open the socket&apos;s directory &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: owned by another user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: others may enter it, and it cannot be closed to them: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to remove the old socket &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to bind the socket &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to make the socket &quot;%1&quot; the user&apos;s alone: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to listen on the socket &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to tell who sent a request: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to reach the running viewer at &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The running viewer did not answer within %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to wait for the running viewer&apos;s answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown request action &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected a number in the request, got &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message is %1 bytes long, more than the %2 a frame carries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message does not start with &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message announces %1 bytes, more than the %2 a frame carries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A field&apos;s length is cut off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A field announces %1 bytes, but only %2 follow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A request has %1 fields, this one %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The running viewer&apos;s answer is not one it gives</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::SetNavigation</name>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::Start</name>
    <message>
        <source>The program was started without a program name to hold its presence under</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to find the working directory to locate &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to find the program&apos;s own file to load its window module beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load the window module &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window module &quot;%1&quot; has no entry %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to note the close of &quot;%1&quot; for a show still on its way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to reach the running viewer or to become it within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TBookmarksDialog</name>
    <message>
        <source>Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bookmarks in this help file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the bookmarked page (Enter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gives the bookmark another name (F2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes the bookmark (Delete)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TContentsTab</name>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TFindBar</name>
    <message>
        <source>Find in page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter: next match, Shift+Enter: previous match, Escape: close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n match</numerusform>
            <numerusform>%n matches</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Match case</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::THelpWindow</name>
    <message>
        <source>The page &quot;%1&quot; is not in this help file; showing the contents instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help context %1 is not in this help file; showing the contents instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program on this desktop opens the link %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links that lead outside the help file are not followed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Pre&amp;view…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export as PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find in Page…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pr&amp;eferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents, Index and Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manage Bookmarks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Brivex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Earlier Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Later Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goes back one page; its menu lists the earlier pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goes forward one page; its menu lists the later pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No earlier pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No later pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page&apos;s size against the normal one; Ctrl+0 goes back to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Brivex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Brivex %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Shows Varnel help files: their pages, contents, keyword index and full-text search.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarked &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page is among the bookmarks already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file changed on disk and cannot be read as it is now: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file changed on disk; it is shown as it is now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Con&amp;tents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show In&amp;dex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ync with Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The contents does not list this page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help files of the documentation set that cannot be read are left out: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link leads into the help file &quot;%1&quot;, which is not in your documentation set: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>&amp;New Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close &amp;Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne&amp;xt Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Link in New &amp;Tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TIndexTab</name>
    <message>
        <source>Type a keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narrows the index to the keywords that start with what is typed; Enter shows the selected keyword&apos;s page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This help file has no keyword index</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TNavigationPane</name>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents, index and search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TNoticeLine</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TPageResources</name>
    <message>
        <source>The page &quot;%1&quot; is not shown: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the style sheet &quot;%1&quot; is not used: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>style sheets beyond what a page may load are not used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pictures larger than %1 by %2 pixels are not shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pictures beyond the memory a page may use are not shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parts of this page are left out: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TPageTabs</name>
    <message>
        <source>Open pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close this page&apos;s tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TPageView</name>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page is too long to be shown whole at this text size and width: it ends early. Make the text smaller or the window wider to see more of it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TPreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The font the pages are shown in, where a page does not choose its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In points, at the normal zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font &amp;size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light or dark windows; in a dark appearance pages are recoloured to stay readable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sans-serif font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serif font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shown wherever a page asks for a serif font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monospace font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shown wherever a page asks for a monospace font, as for code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smallest font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No text of a page is shown smaller, whatever size the page asks for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sans-serif &amp;font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;erif font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Monospace font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smalles&amp;t size:</source>
        <translation></translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Documentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help files shown together in one window:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documentation set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Their contents side by side, their index and search as one, and links between them followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds help files to the documentation set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes the selected help files out of the documentation set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documentation set notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Help Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel help files (*.varnel);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added, as no help file that can be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation></translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;open the pages left open, at the next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen the pages left open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A help file shows again, in tabs, the pages that were open when its window closed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TRequestListener</name>
    <message>
        <source>Refused a request from user %1 (process %2): only the user running the viewer may send it requests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TSearchTab</name>
    <message>
        <source>Search words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searches the pages as you type; Enter shows the selected result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This help file has no search index.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the search</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>More than %n page(s) found.</source>
        <translation>
            <numerusform>More than %n page found.</numerusform>
            <numerusform>More than %n pages found.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) found.</source>
        <translation>
            <numerusform>%n page found.</numerusform>
            <numerusform>%n pages found.</numerusform>
        </translation>
    </message>
    <message>
        <source>Words, &quot;a phrase&quot;, OR, -word, title:word, word*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Pages that hold every word are found, other forms of a word too; the word being typed matches the words it begins.&lt;/p&gt;&lt;p&gt;&lt;b&gt;&quot;a phrase&quot;&lt;/b&gt; the words in this order&lt;br&gt;&lt;b&gt;one OR other&lt;/b&gt; either of them&lt;br&gt;&lt;b&gt;-word&lt;/b&gt; pages without the word&lt;br&gt;&lt;b&gt;title:word&lt;/b&gt; the word in the page&apos;s title&lt;br&gt;&lt;b&gt;word*&lt;/b&gt; the words it begins&lt;/p&gt;&lt;p&gt;Pages whose titles begin with what is typed come first.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TTopicChooser</name>
    <message>
        <source>Choose a Topic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyword “%1” is on several pages. &amp;Choose one to show:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pages the keyword “%1” leads to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narrows the list to the topics whose titles hold what is typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brivex::TViewerInstance</name>
    <message>
        <source>%1 - Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Varnel::HelpFile</name>
    <message>
        <source>The manifest of the help file %1 is unusable: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open the help file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 is not a readable help archive: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 holds more than one entry named %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read %1 from the help file %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 has no manifest %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The manifest of the help file %1 has no &quot;start&quot; naming a page in the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page table of the help file %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 lacks the group of pages %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help file %1 would unpack to %2 bytes, more than the %3 a file of its size may unpack to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
