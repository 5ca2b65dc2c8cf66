// What the profile's tests, of the rules and of the commands, make their images with: a
// program set up on the screens as a technician would, and an image's profile written out
// and read back in.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "channels/channel_screen_fixture.h"
#include "files/profile.h"
#include "program/image_state.h"
#include "rom/transfer_image.h"
#include "settings/settings_session.h"

namespace profile_testing {

namespace key = testing_support::key;

// A program driven through the settings editors and the CH DATA screen, and its image as
// DATA TRANSFER leaves it in the writer (with one bank, bank 0 in both halves).
struct ScreenSession {
    channel_testing::ChannelScreen t;

    explicit ScreenSession(settings_test::Range range) { settings_test::chooseRange(t, range); }
    // Started with --load IMAGE.
    explicit ScreenSession(const rom::RomImage& loaded) { program::acceptImage(t.state, loaded); }

    void setting(void (*editor)(program::Program&), const std::vector<int>& script) {
        settings_test::runEditor(t, editor, script);
    }
    // The keys run on the CH DATA screen opened on CH NO. slot + 1.
    void channel(int slot, const std::vector<int>& script) {
        t.openEditor(slot);
        t.edit({script});
    }
    void channel(int slot, std::initializer_list<std::vector<int>> script) {
        channel(slot, channel_testing::seq(script));
    }
    rom::RomImage image() const {
        return rom::transferredImage(t.state.romImage, t.state.channelNumberTable,
                                     t.state.twoBanks());
    }
};

// Rx entered, Tx left empty (no transmit frequency), stored.
inline std::vector<int> receiveOnly(const std::string& rx) {
    return channel_testing::seq({channel_testing::toField(2), key::Enter,
                                 channel_testing::entry(rx), key::repeat(key::Down, 4), key::Right,
                                 key::Enter});
}

// CH NO. 1 receiving only in the range given, the rest as a fresh program leaves it.
inline rom::RomImage screenDefaults(settings_test::Range range) {
    ScreenSession s(range);
    s.channel(0, receiveOnly(range == settings_test::V ? "150.0" : "450.0"));
    return s.image();
}

struct Exported {
    files::Profile profile;
    std::string text;
    bool parsed = false;
    std::vector<std::string> errors;
    rom::RomImage back{};
};

inline Exported exportAndImport(const rom::RomImage& image) {
    Exported e;
    e.profile = files::profileOfImage(image);
    e.text = files::profileText(e.profile, "radio.rom");
    files::Profile read;
    e.parsed = files::parseProfile(e.text, "radio.toml", read, e.errors);
    if (e.parsed) e.back = files::buildProfileImage(read);
    return e;
}

// A base profile the error cases change one line of.
inline std::string baseProfile() {
    ScreenSession s(settings_test::V);
    s.channel(0, receiveOnly("150.0"));
    s.channel(1, receiveOnly("150.5"));
    return files::profileText(files::profileOfImage(s.image()), "radio.rom");
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace profile_testing
