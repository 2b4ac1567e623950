// The detached-signature check, and the signing helper the tests and tools share.

#include "platform/download/Signature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FileSigner.h"

namespace lanpo::download {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const signing::KeyPair& keys() {
    static const signing::KeyPair pair = *signing::keyPairFromSeedFile(LANPO_TEST_SIGNING_SEED);
    return pair;
}

constexpr std::string_view kMessage = "the installer's bytes";

struct SignatureCase {
    const char* name;
    std::string message;
    std::string signature;
    std::string publicKey;
    bool valid;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, VerifiesOnlyTheSignedBytesWithTheRightKey) {
    const SignatureCase& row = GetParam();
    EXPECT_EQ(signature::verify(bytesOf(row.message), row.signature, row.publicKey), row.valid);
}

const std::string kGood = signing::sign(bytesOf(kMessage), keys());
const std::string kKey = signing::publicKeyBase64(keys());
const std::string kOtherKey =
    signing::publicKeyBase64(*signing::keyPairFromSeedText(std::string(64, 'a')));

INSTANTIATE_TEST_SUITE_P(
    Table, SignatureTest,
    ::testing::Values(
        SignatureCase{"good", std::string(kMessage), kGood, kKey, true},
        SignatureCase{"signatureFileWithLineEnd", std::string(kMessage), kGood + "\n", kKey, true},
        SignatureCase{"messageChanged", "the installer's bytes!", kGood, kKey, false},
        SignatureCase{"otherKey", std::string(kMessage), kGood, kOtherKey, false},
        SignatureCase{"signatureNotBase64", std::string(kMessage), "@@@@", kKey, false},
        SignatureCase{"signatureTooShort", std::string(kMessage), kKey, kKey, false},
        SignatureCase{"signatureEmpty", std::string(kMessage), "", kKey, false},
        SignatureCase{"keyGarbled", std::string(kMessage), kGood, "REPLACED_BY_TEST_KEY", false},
        SignatureCase{"keyEmpty", std::string(kMessage), kGood, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureFile, VerifiesTheWholeFileAndFollowsItsChanges) {
    const auto path =
        std::filesystem::temp_directory_path() / ("lanpo-signature-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << kMessage;
    const auto fileSignature = signing::signFile(path.string(), keys());
    ASSERT_TRUE(fileSignature.has_value());
    EXPECT_EQ(*fileSignature, kGood);

    FILE* file = std::fopen(path.c_str(), "rb+");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(signature::verifyFile(fileno(file), kGood, kKey));
    std::fseek(file, 0, SEEK_END);
    std::fputc('!', file);
    std::fflush(file);
    EXPECT_FALSE(signature::verifyFile(fileno(file), kGood, kKey));
    std::fclose(file);
    std::filesystem::remove(path);
}

TEST(SeedText, TakesExactly32HexBytes) {
    EXPECT_TRUE(signing::keyPairFromSeedText(std::string(64, 'f') + "\n").has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(62, 'f')).has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(66, 'f')).has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(64, 'g')).has_value());
}

}  // namespace
}  // namespace lanpo::download
