/*
 * Turns a source that was read into plain text and values a test can compare in one expectation.
 * Problems become formatted lines in the order the source holds them, and entries are found by a
 * linear search for the exact name. ManifestOf builds on that search: it parses the manifest
 * entry, then has its parts read from the same source. Outline renders the resulting trees,
 * calling itself one level deeper for the children.
 */
#include "SourceTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Varnel::Testing {

std::vector<std::string> Problems(const Sources::TSource& source)
{
    std::vector<std::string> lines;
    for (const Checks::TProblem& problem : source.Problems)
        lines.push_back(Checks::Format(problem));
    return lines;
}

std::vector<std::string> Problems(const Sources::TSource& source, Checks::TSeverity severity)
{
    std::vector<std::string> lines;
    for (const Checks::TProblem& problem : source.Problems)
        if (problem.Severity == severity)
            lines.push_back(Checks::Format(problem));
    return lines;
}

bool Has(const Sources::TSource& source, const std::string& name)
{
    return std::any_of(source.Entries.begin(), source.Entries.end(),
                       [&](const Checks::TEntry& entry) { return entry.Name == name; });
}

std::string Data(const Sources::TSource& source, const std::string& name)
{
    for (const Checks::TEntry& entry : source.Entries)
        if (entry.Name == name)
            return entry.Data;
    // A non-fatal failure: the test is marked as failed but runs on with empty data.
    ADD_FAILURE() << "no entry " << name;
    return {};
}

Manifest::TManifest ManifestOf(const Sources::TSource& source)
{
    Manifest::TManifest manifest = Manifest::Parse(Data(source, std::string(Manifest::ManifestEntry)));
    // Has is asked first because Data fails the test on an absent name, while a part the source
    // does not have is answered with nullopt here.
    Manifest::ReadParts(manifest, [&](std::string_view entry) -> std::optional<std::string> {
        if (!Has(source, std::string(entry)))
            return std::nullopt;
        return Data(source, std::string(entry));
    });
    return manifest;
}

std::string Outline(const std::vector<Manifest::TContentsEntry>& contents, int depth)
{
    std::string text;
    for (const Manifest::TContentsEntry& entry : contents)
        text += std::string(static_cast<std::size_t>(2 * depth), ' ') + entry.Title +
                (entry.Address.empty() ? "" : " -> " + entry.Address) + "\n" + Outline(entry.Children, depth + 1);
    return text;
}

std::string Outline(const std::vector<Manifest::TIndexEntry>& index, int depth)
{
    std::string text;
    for (const Manifest::TIndexEntry& entry : index) {
        text += std::string(static_cast<std::size_t>(2 * depth), ' ') + entry.Keyword;
        for (std::size_t i = 0; i < entry.Addresses.size(); ++i)
            text += (i == 0 ? " -> " : ", ") + entry.Addresses[i];
        text += "\n" + Outline(entry.SubKeywords, depth + 1);
    }
    return text;
}

}  // namespace Varnel::Testing
