// The codes the search index packs numbers in read back as they were written,
// and never read past their end.
#include "Varnel.BitCoding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Varnel {
namespace {

TEST(BitCoding, CodesReadBackAndNeverReadPastTheirEnd)
{
    std::mt19937 random(7);
    std::vector<std::uint32_t> values;
    std::string bytes;
    std::vector<std::vector<std::uint32_t>> lists;
    {
        BitCoding::TBitWriter bits(bytes);
        for (int i = 0; i < 500; ++i) {
            const std::uint32_t value = random() >> (random() % 32);
            values.push_back(value);
            bits.Rice(value, static_cast<int>(random() % 8) + 20);
            bits.Gamma(value | 1);
        }
    }
    // Rice parameters as written: the same sequence again.
    std::mt19937 again(7);
    BitCoding::TBitReader reader(bytes);
    for (const std::uint32_t value : values) {
        again();
        again();
        ASSERT_EQ(reader.Rice(static_cast<int>(again() % 8) + 20), value);
        ASSERT_EQ(reader.Gamma(), value | 1);
    }
    EXPECT_THROW(BitCoding::TBitReader(std::string_view(bytes).substr(0, 3)).Get(32), BitCoding::EBitCodingError);
    EXPECT_THROW(BitCoding::TBitReader(std::string(40, '\0')).Unary(), BitCoding::EBitCodingError);

    // A block's codes read together, many from one window or one longer than
    // a window, as they read one by one; and never past their end.
    for (const int k : {0, 1, 3, 12, 31}) {
        std::vector<std::uint32_t> rice, gamma;
        for (int i = 0; i < 300; ++i) {
            // Mostly small, some with a unary part or a gamma code longer than a window.
            const std::uint32_t small = random() % 4, large = static_cast<std::uint32_t>(random()) >> (random() % 32);
            rice.push_back(i % 7 == 3 ? std::min<std::uint64_t>(large, (std::uint64_t{100} << k) - 1) : small << k);
            gamma.push_back(i % 5 == 2 ? large | 1 : small + 1);
        }
        std::string block;
        {
            BitCoding::TBitWriter bits(block);
            for (const std::uint32_t value : rice)
                bits.Rice(value, k);
            for (const std::uint32_t value : gamma)
                bits.Gamma(value);
        }
        std::vector<std::uint32_t> readRice(rice.size()), readGamma(gamma.size());
        BitCoding::TBitReader whole(block);
        whole.Rice(readRice.data(), static_cast<std::uint32_t>(rice.size()), k);
        whole.Gamma(readGamma.data(), static_cast<std::uint32_t>(gamma.size()));
        EXPECT_EQ(readRice, rice) << k;
        EXPECT_EQ(readGamma, gamma) << k;
        EXPECT_EQ((whole.Position() + 7) / 8, block.size()) << k;
        for (const std::size_t cut : {block.size() / 2, block.size() - 1}) {
            BitCoding::TBitReader shorter(std::string_view(block).substr(0, cut));
            EXPECT_THROW(
                {
                    shorter.Rice(readRice.data(), static_cast<std::uint32_t>(rice.size()), k);
                    shorter.Gamma(readGamma.data(), static_cast<std::uint32_t>(gamma.size()));
                },
                BitCoding::EBitCodingError)
                << k << " " << cut;
        }
    }

    // Elias-Fano codes take the bits their count and universe say, one after the other.
    std::string fano;
    std::uint64_t bit = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> starts;  // bit, universe
    {
        BitCoding::TBitWriter bits(fano);
        for (const std::uint32_t universe : {1u, 2u, 7u, 100u, 5000u, 1u << 20}) {
            std::vector<std::uint32_t> list;
            for (std::uint32_t v = 0; v < universe; v += 1 + random() % 40)
                list.push_back(v);
            bits.EliasFano(list.data(), static_cast<std::uint32_t>(list.size()), universe);
            starts.emplace_back(bit, universe);
            bit += BitCoding::EliasFanoBits(static_cast<std::uint32_t>(list.size()), universe);
            lists.push_back(list);
        }
    }
    EXPECT_EQ((bit + 7) / 8, fano.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        BitCoding::TEliasFanoReader list(fano, starts[i].first, static_cast<std::uint32_t>(lists[i].size()),
                                         starts[i].second);
        std::vector<std::uint32_t> read;
        while (!list.Done())
            read.push_back(list.Next());
        EXPECT_EQ(read, lists[i]) << starts[i].second;
    }
}

}  // namespace
}  // namespace Varnel
