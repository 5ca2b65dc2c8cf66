// The ROM writer stood in for by a 512-byte image file (bank 0, then bank 1), for
// trying the program without hardware.
//
// It behaves as the writer does. Sent passes are decoded with the program's own
// stream decoder, and once two whole passes have come the image is stored in the
// file (bank 0 twice when the second pass is bank 0 again: one bank in use), through
// a temporary file beside it and a rename, so the file always holds a whole image.
// A transfer that ends before that leaves the file as it was, and finishTransfer()
// says so. A symbolic link is written through to its target; the file keeps its mode.
// Asked for data, it sends the file's image as passes, alternating the banks when
// they differ. Nothing here waits: send() and receive() return at once, and only a
// regular file is ever opened.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/writer_link.h"
#include "rom/stream.h"
#include "rom/wire.h"

namespace platform {

class ImageFileLink : public WriterLink {
  public:
    explicit ImageFileLink(std::string_view path);

    Status open() override;
    Status send(std::uint8_t byte) override;
    ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, Keyboard& keys, Status& why) override;
    // Fails, saying why, when passes came but no whole image: the file is unchanged.
    Status finishTransfer() override;
    void close() override {}

    const char* path() const { return path_.data(); }

  private:
    Status storeReceived();
    Status loadImage();

    std::array<char, PATH_MAX> path_{};
    bool pathTooLong_ = false;

    // What the writer has been sent since open().
    rom::RxStream sent_{};
    int sentCount_ = 0;
    bool stored_ = false;  // a whole image has gone into the file

    // What it sends back: the file's passes, loaded at the first receive().
    bool loaded_ = false;
    bool twoBanks_ = false;
    std::array<rom::PassBytes, 2> passes_{};
    long sendPosition_ = 0;
};

}  // namespace platform
