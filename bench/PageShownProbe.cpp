// Preloaded into a help viewer by the benchmark only. A page the benchmark asks
// for carries a marker (PAGE_SHOWN_MARK, "pagemark-" unless set; empty: any
// page) at the start of its title and as its first word. The probe notes the
// marked text when the viewer puts the page into a text document (a
// QTextBrowser) or draws the word (a viewer that paints HTML itself), and
// writes it, one line, to the descriptor PAGE_SHOWN_FD when the next frame
// goes to the screen: so every viewer is timed to "page on screen".
#include <QBackingStore>
#include <QByteArray>
#include <QPainter>
#include <QTextDocument>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

QByteArray& Pending()
{
    static QByteArray pending;
    return pending;
}

void Note(const QString& text)
{
    static const QString mark = [] {
        const char* given = std::getenv("PAGE_SHOWN_MARK");
        return QString::fromUtf8(given ? given : "pagemark-");
    }();
    if (text.startsWith(mark))
        Pending() = text.toUtf8() + ' ';  // a page without a title still counts
}

template <class TFunction>
TFunction Real(const char* name)
{
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void QTextDocument::setHtml(const QString& html)
{
    static const auto real = Real<void (*)(QTextDocument*, const QString&)>("_ZN13QTextDocument7setHtmlERK7QString");
    real(this, html);
    Note(metaInformation(QTextDocument::DocumentTitle));
}

void QPainter::drawText(const QRect& rectangle, int flags, const QString& text, QRect* bounds)
{
    static const auto real = Real<void (*)(QPainter*, const QRect&, int, const QString&, QRect*)>(
        "_ZN8QPainter8drawTextERK5QRectiRK7QStringPS0_");
    Note(text);
    real(this, rectangle, flags, text, bounds);
}

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset)
{
    static const auto real = Real<void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&)>(
        "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
    static const int fd = [] {
        const char* name = std::getenv("PAGE_SHOWN_FD");
        return name ? std::atoi(name) : -1;
    }();
    real(this, region, window, offset);
    if (fd < 0 || Pending().isEmpty())
        return;
    const QByteArray line = Pending() + '\n';
    Pending().clear();
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), static_cast<std::size_t>(line.size()));
}
