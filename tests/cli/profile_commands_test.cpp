// romwriter import and export of a profile: what an import of a refused profile writes
// (nothing) and exits with, what the export says of a bank-1 header row of its own, that
// the import gives what send would put into the writer, and the range letter the command
// line and a profile share. The profile's own rules are in tests/files/profile_*_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/link_session.h"
#include "cli/profile_import.h"
#include "files/profile.h"
#include "files/profile_session.h"
#include "platform/image_file.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using profile_testing::baseProfile;
using profile_testing::exportAndImport;
using profile_testing::Exported;
using profile_testing::receiveOnly;
using profile_testing::replaced;
using profile_testing::screenDefaults;
using profile_testing::ScreenSession;
using testing_support::joined;

int importFile(const std::string& input, const std::string& out, std::FILE* err) {
    cli::ImportOptions o;
    o.input = input;
    o.out = out;
    return cli::importProfile(o, err);
}

// The profile of an image, imported again, is what send puts into the writer: the same
// load (which writes the step's own bytes 1 and 2) and the same preparation of each pass.
TEST(ProfileRoundTrip, ImportGivesWhatSendPutsInTheWriter) {
    const struct {
        const char* name;
        void (*spoil)(rom::RomImage&);
    } cases[] = {
        {"a step byte no step has",
         [](rom::RomImage& im) { im.headerByte(rom::header::REF_DIVIDER_LOW) = 0x03; }},
        {"a reference byte not the step's",
         [](rom::RomImage& im) { im.headerByte(rom::header::REF_DIVIDER_HIGH) ^= 0x10; }},
        {"bank 1 in use with a header row of its own",
         [](rom::RomImage& im) {
             im.at(1, rom::chIndOffset(0)) = 7;
             im.at(1, 3) ^= 0x01;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rom::RomImage image = screenDefaults(settings_test::V);
        image.bank[1] = image.bank[0];
        c.spoil(image);
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        const cli::TransferImage sent = cli::prepareTransfer(image);
        EXPECT_EQ(e.back, rom::imageAsHeld(sent.image, sent.twoBanks)) << e.text;
    }
}

// A bank-1 header row of its own never reaches the writer: the export says so and holds
// what a transfer sends, so its import (which refuses such raw bytes) accepts it.
TEST(ProfileExport, BankOneHeaderRowIsTheOneATransferSends) {
    ScreenSession s(settings_test::V);
    s.channel(0, receiveOnly("150.0"));
    s.channel(20, receiveOnly("151.0"));
    const rom::RomImage sent = s.image();
    const testing_support::TempDir dir;
    struct Case {
        const char* name;
        int offset;  // of bank 1's header row spoiled, -1 for none
        bool told;
    } cases[] = {
        {"as the transfer left it", -1, false},
        {"a setting byte of its own", 3, true},
        {"no mark of its own", rom::header::ID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rom::RomImage image = sent;
        if (c.offset >= 0) image.at(1, c.offset) ^= 0x5A;
        const Exported e = exportAndImport(image);
        ASSERT_TRUE(e.parsed) << joined(e.errors) << e.text;
        EXPECT_EQ(e.back, sent) << e.text;

        const std::string file = dir.file("header-row.rom");
        ASSERT_TRUE(platform::writeImageFile(file.c_str(), image).ok);
        char buffer[4096] = {};
        std::FILE* err = fmemopen(buffer, sizeof buffer, "w");
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(cli::runExport({.image = file, .out = "", .format = ""}, out, err), 0);
        std::fclose(out);
        std::fclose(err);
        EXPECT_EQ(std::string(buffer),
                  c.told ? "romwriter: " + file +
                               ": bank 1's header row is not bank 0's; the profile has bank 0's "
                               "in both, as every transfer sends it\n"
                         : "");
    }
}

TEST(ProfileImport, AProfileWithErrorsWritesNothing) {
    const testing_support::TempDir dir;
    const std::string profile = dir.file("bad-profile.toml");
    const std::string image = dir.file("kept.rom");
    std::FILE* f = std::fopen(profile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(replaced(baseProfile(), "rx_mhz = 150.00000", "rx_mhz = 150.001").c_str(), f);
    std::fclose(f);
    f = std::fopen(image.c_str(), "w");
    std::fputs("old", f);
    std::fclose(f);

    char buffer[4096] = {};
    std::FILE* err = fmemopen(buffer, sizeof buffer, "w");
    const int status = importFile(profile, image, err);
    std::fclose(err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(std::string(buffer).find("bad-profile.toml:"), std::string::npos) << buffer;
    f = std::fopen(image.c_str(), "r");
    char kept[8] = {};
    ASSERT_NE(std::fgets(kept, sizeof kept, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(kept, "old");

    err = fmemopen(buffer, sizeof buffer, "w");
    EXPECT_EQ(importFile(dir.file("missing.toml"), image, err), 3);
    std::fclose(err);
}

// A range letter means the same in a profile and after --range, in either case; anything
// else is refused by both.
TEST(RangeLetter, EitherCaseNamesTheRangeInAProfileAndOnTheCommandLine) {
    struct Case {
        const char* letter;
        std::optional<rom::FreqRange> range;
    } cases[] = {
        {"U", rom::RANGE_CHOICE_U}, {"u", rom::RANGE_CHOICE_U}, {"V", rom::RANGE_CHOICE_V},
        {"v", rom::RANGE_CHOICE_V}, {"W", std::nullopt},        {"", std::nullopt},
        {"UV", std::nullopt},       {" V", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.letter + "'");
        files::Profile p;
        std::vector<std::string> errors;
        const bool read = files::parseProfile(std::string("range = \"") + c.letter + "\"\n",
                                              "radio.toml", p, errors);
        ASSERT_EQ(read, c.range.has_value()) << joined(errors);
        if (read) {
            EXPECT_EQ(p.range, *c.range);
        }

        const cli::ParsedCommandLine parsed = cli::parseCommandLine(
            {"import", "plan.csv", "--range", c.letter, "--step", "5", "-o", "o.rom"});
        ASSERT_EQ(parsed.ok, c.range.has_value()) << parsed.error;
        if (parsed.ok) {
            EXPECT_EQ(std::get<cli::ImportOptions>(parsed.command).range, c.range);
        }
    }
}

}  // namespace
