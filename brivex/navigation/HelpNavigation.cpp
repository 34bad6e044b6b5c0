#include "HelpNavigation.hpp"

namespace Brivex {

QString PageOfAddress(const QString& address)
{
    QString page = address.left(address.indexOf('#'));
    if (const qsizetype question = page.indexOf('?'); question >= 0)
        page = question + 1 < page.size() ? page.mid(question + 1) : page.left(question);
    return page;
}

}  // namespace Brivex
