// The pages of a help file in the order its contents lists them, for reading
// on to the next page and back to the previous one.
#pragma once

#include "HelpNavigation.hpp"

#include <QHash>
#include <QStringList>

#include <optional>

namespace Brivex {

class TContentsOrder {
public:
    explicit TContentsOrder(const std::vector<TContentsEntry>& contents);

    // The page after or before `page` in the contents, as an address; none at
    // either end or for a page the contents does not list.
    std::optional<QString> After(const QString& page) const { return Step(page, 1); }
    std::optional<QString> Before(const QString& page) const { return Step(page, -1); }

private:
    std::optional<QString> Step(const QString& page, qsizetype by) const;
    void Add(const std::vector<TContentsEntry>& entries);

    QHash<QString, qsizetype> FPlaces;  // each page once, where the contents first lists it
    QStringList FAddresses;             // the address that opens it, as the contents has it
};

}  // namespace Brivex
