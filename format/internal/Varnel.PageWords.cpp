#include "Varnel.PageWords.hpp"

#include "Varnel.BitCoding.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace Varnel::PageWords {

namespace {

constexpr auto WordBytes = [] {
    std::array<bool, 256> word{};
    for (int c = 0; c < 256; ++c)
        word[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    return word;
}();

bool IsWordByte(char c) { return WordBytes[static_cast<unsigned char>(c)]; }

// What the list keeps after its last run, so that any run can be copied as
// the first bytes of so many.
constexpr std::size_t Slack = 16;

// The run `text` begins with, moving past it.
std::string_view NextRun(std::string_view& text)
{
    const bool word = IsWordByte(text.front());
    std::size_t end = 1;
    while (end < text.size() && IsWordByte(text[end]) == word)
        ++end;
    const std::string_view run = text.substr(0, end);
    text.remove_prefix(end);
    return run;
}

void PutCodeword(std::string& out, std::uint32_t number)
{
    char bytes[3];
    int at = 2;
    bytes[at] = static_cast<char>(0x80 | (number & 0x7f));
    for (number >>= 7; number > 0; number >>= 7)
        bytes[--at] = static_cast<char>(--number & 0x7f);
    out.append(bytes + at, bytes + 3);
}

}  // namespace

void CountRuns(std::string_view page, TRunCounts& counts)
{
    while (!page.empty())
        ++counts[NextRun(page)];
}

void TSharedRunCounts::Count(std::string_view page)
{
    // Counted apart first: a page says its few hundred runs many times over.
    thread_local TRunCounts own;
    own.clear();
    CountRuns(page, own);
    thread_local std::array<std::vector<std::pair<std::string_view, std::uint64_t>>, Shards> sharded;
    for (const auto& [run, count] : own)
        sharded[std::hash<std::string_view>()(run) % Shards].emplace_back(run, count);
    for (std::size_t shard = 0; shard < Shards; ++shard) {
        if (sharded[shard].empty())
            continue;
        const std::lock_guard held(FShards[shard].Lock);
        TKept& counts = FShards[shard].Counts;
        for (const auto& [run, count] : sharded[shard])
            if (const auto found = counts.find(run); found != counts.end())
                found->second += count;
            else
                counts.emplace(run, count);
        sharded[shard].clear();
    }
}

TRunCounts TSharedRunCounts::Views() const
{
    TRunCounts views;
    std::size_t size = 0;
    for (const TShard& shard : FShards)
        size += shard.Counts.size();
    views.reserve(size);
    for (const TShard& shard : FShards)
        for (const auto& [run, count] : shard.Counts)
            views.emplace(run, count);
    return views;
}

TCoder::TCoder(const TRunCounts& counts)
{
    std::vector<std::pair<std::uint64_t, std::string_view>> ranked;
    for (const auto& [run, count] : counts)
        if (count >= 2)
            ranked.emplace_back(count, run);
    // The same list whatever the order the counts were made in.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    ranked.resize(std::min<std::size_t>(ranked.size(), MaxWords));
    BitCoding::PutVarint(FWords, ranked.size());
    FNumbers.reserve(ranked.size());
    for (const auto& [count, run] : ranked) {
        BitCoding::PutVarint(FWords, run.size());
        FWords += run;
        FNumbers.emplace(run, static_cast<std::uint32_t>(FNumbers.size() + 1));
    }
}

std::string TCoder::Code(const std::vector<std::string_view>& pages) const
{
    std::string out;
    bool afterWord = false;  // the last codeword a word of the list
    for (std::string_view text : pages) {
        out.reserve(out.size() + text.size() / 3);
        // A page that begins with a word after one that ends with a word: an
        // empty run keeps the reader from putting a space between them.
        if (afterWord && !text.empty() && IsWordByte(text.front())) {
            PutCodeword(out, 0);
            BitCoding::PutVarint(out, 0);
            afterWord = false;
        }
        // Each run looked up once, the next one ahead of it: whether a space
        // is left out depends on the run after it.
        using TLooked = std::pair<std::string_view, std::uint32_t>;  // number 0: not in the list
        const auto look = [&]() -> TLooked {
            if (text.empty())
                return {};
            const std::string_view run = NextRun(text);
            const auto found = FNumbers.find(run);
            return {run, found == FNumbers.end() ? 0 : found->second};
        };
        for (TLooked next = look(); !next.first.empty();) {
            const auto [run, number] = next;
            next = look();
            if (number == 0) {
                PutCodeword(out, 0);
                BitCoding::PutVarint(out, run.size());
                out += run;
                afterWord = false;
                continue;
            }
            // Runs alternate: what follows a separator is a word.
            if (afterWord && run == " " && next.second != 0)
                continue;
            PutCodeword(out, number);
            afterWord = IsWordByte(run.front());
        }
    }
    return out;
}

TWords::TWords(std::string bytes) : FBytes(std::move(bytes))
{
    // Read on the way to a file's first page: the list stays as the file
    // has it, the runs pointing into it.
    std::string_view in(FBytes);
    try {
        const std::uint64_t count = BitCoding::GetVarint(in);
        // Every word takes at least two bytes of the list.
        if (count > MaxWords || count > in.size() / 2)
            throw EPageWordsError("the words of the pages count more than they can hold");
        FRuns.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t size = BitCoding::GetVarint(in);
            if (size == 0 || size > in.size() || size >= std::uint64_t{1} << 31)
                throw EPageWordsError("a word of the pages is empty or runs past the list's end");
            FRuns.push_back({static_cast<std::uint32_t>(in.data() - FBytes.data()), static_cast<std::uint32_t>(size),
                             IsWordByte(in.front())});
            in.remove_prefix(size);
        }
    } catch (const BitCoding::EBitCodingError&) {
        throw EPageWordsError("the words of the pages end before their last one");
    }
    if (!in.empty())
        throw EPageWordsError("the words of the pages hold bytes after their last one");
    FBytes.append(Slack, '\0');
}

std::string TWords::Decode(std::string_view coded, std::uint64_t size) const
{
    return TDecoding(*this, std::string(coded), size).Whole();
}

TDecoding::TDecoding(const TWords& words, std::string coded, std::uint64_t size)
    : FWords(words), FCoded(std::move(coded)), FSize(static_cast<std::size_t>(size))
{
}

std::string TDecoding::Whole() &&
{
    Through(FSize);
    return std::move(FText);
}

void TDecoding::Room(std::size_t length)
{
    if (length > FSize - FAt)
        throw EPageWordsError("a group of pages holds more than the page table says");
    // Grown by half at a time, and never past the group's size: a group
    // read only near its start takes the room of what was read.
    if (length > FText.size() - FAt)
        FText.resize(std::min(FSize, std::max({FAt + length + Slack, FText.size() + FText.size() / 2, MinRoom})));
}

std::string_view TDecoding::Through(std::uint64_t end)
{
    std::string& text = FText;
    std::size_t& at = FAt;
    std::string_view coded = std::string_view(FCoded).substr(FUsed);
    const std::vector<TWords::TRun>& runs = FWords.FRuns;
    // Once the text is whole, what codes are left must make nothing more.
    while (!coded.empty() && (at < end || at == FSize)) {
        std::uint32_t number = 0;
        std::size_t taken = 0;
        for (;;) {
            if (taken == 3)
                throw EPageWordsError("a group of pages holds a codeword longer than three bytes");
            if (coded.size() <= taken)
                throw EPageWordsError("a group of pages ends inside a codeword");
            const auto byte = static_cast<unsigned char>(coded[taken++]);
            if (byte >= 0x80) {
                number = number * 128 + (byte & 0x7f);
                break;
            }
            number = number * 128 + byte + 1;
        }
        coded.remove_prefix(taken);
        if (number == 0) {
            try {
                const std::uint64_t runLength = BitCoding::GetVarint(coded);
                if (runLength > coded.size())
                    throw EPageWordsError("a group of pages holds a run that runs past its end");
                const auto length = static_cast<std::size_t>(runLength);
                Room(length);
                std::memcpy(text.data() + at, coded.data(), length);
                at += length;
                coded.remove_prefix(length);
            } catch (const BitCoding::EBitCodingError&) {
                throw EPageWordsError("a group of pages ends inside a codeword");
            }
            FAfterWord = false;
            continue;
        }
        if (number > runs.size())
            throw EPageWordsError("a group of pages holds a codeword for a word the list lacks");
        const TWords::TRun& run = runs[number - 1];
        const std::size_t space = run.Word && FAfterWord;
        Room(space + run.Size);
        char* out = text.data() + at;
        *out = ' ';  // where there is no space, the run's first byte
        // Most runs are short: copied sixteen bytes at once, what lies past
        // the run written over by what follows it.
        if (run.Size <= Slack && text.size() - at - space >= Slack)
            std::memcpy(out + space, FWords.FBytes.data() + run.Begin, Slack);
        else
            std::memcpy(out + space, FWords.FBytes.data() + run.Begin, run.Size);
        at += space + run.Size;
        FAfterWord = run.Word;
    }
    FUsed = FCoded.size() - coded.size();
    if (coded.empty()) {
        if (at != FSize)
            throw EPageWordsError("a group of pages holds less than the page table says");
        std::string().swap(FCoded);  // all read
        FUsed = 0;
        text.resize(FSize);
    }
    return std::string_view(text).substr(0, at);
}

}  // namespace Varnel::PageWords
