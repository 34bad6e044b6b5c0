/*
 * Puts a set member's number in front of a page address and takes it off again, so that
 * SplitAddress can hand the bare address to the format library and then restore the number on the
 * page.
 */
#include "HelpNavigation.hpp"

#include "Varnel.Manifest.hpp"

namespace Brivex {

namespace {

// No page address holds a control character (entry names have none).
constexpr QChar MemberSeparator(0x1f);

}  // namespace

QString SetAddress(int member, const QString& address) { return QString::number(member) + MemberSeparator + address; }

std::optional<TMemberAddress> MemberAddress(const QString& address)
{
    const qsizetype at = address.indexOf(MemberSeparator);
    // Minus one means no separator, zero an empty number; neither names a member.
    if (at <= 0)
        return std::nullopt;
    bool ok = false;
    const int member = address.left(at).toInt(&ok);
    if (!ok || member < 0)
        return std::nullopt;
    return TMemberAddress{member, address.mid(at + 1)};
}

TPageAddress SplitAddress(const QString& address)
{
    if (const auto inSet = MemberAddress(address)) {
        const TPageAddress inFile = SplitAddress(inSet->Address);
        // An address with only a place, such as "#top", keeps an empty page instead of becoming a
        // bare member number.
        return {inFile.Page.isEmpty() ? QString() : SetAddress(inSet->Member, inFile.Page), inFile.Place};
    }
    const QByteArray utf8 = address.toUtf8();
    const Varnel::Manifest::TAddress parts = Varnel::Manifest::SplitAddress(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return {QString::fromStdString(parts.Page), QString::fromStdString(parts.Place)};
}

}  // namespace Brivex
