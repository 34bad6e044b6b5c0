/*
 * Carries an address to the format library's splitter as UTF-8 and turns the two parts it returns
 * back into Qt strings.
 */
#include "HelpNavigation.hpp"

#include "Varnel.Manifest.hpp"

namespace Brivex {

TPageAddress SplitAddress(const QString& address)
{
    const QByteArray utf8 = address.toUtf8();
    const Varnel::Manifest::TAddress parts = Varnel::Manifest::SplitAddress(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return {QString::fromStdString(parts.Page), QString::fromStdString(parts.Place)};
}

}  // namespace Brivex
