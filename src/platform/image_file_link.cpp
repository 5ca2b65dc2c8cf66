// The image-file writer: passes in, an image file out; an image file in, passes out.
#include "platform/image_file_link.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "rom/image.h"
#include "rom/transfer_image.h"

namespace platform {

ImageFileLink::ImageFileLink(std::string_view path) {
    if (path.size() >= path_.size()) {
        pathTooLong_ = true;
        path = path.substr(0, path_.size() - 1);
    }
    path.copy(path_.data(), path.size());
}

Status ImageFileLink::open() {
    if (pathTooLong_) {
        return Status::failure(Fault::BAD_NAME, ENAMETOOLONG, "image file name too long: %s...",
                               PrintableName(path_.data()).c_str());
    }
    sent_.fill(rom::NO_VALUE);
    sentCount_ = 0;
    stored_ = false;
    loaded_ = false;
    sendPosition_ = 0;
    return Status::success();
}

Status ImageFileLink::send(std::uint8_t byte) {
    // Four passes hold the image whatever the banks; later ones repeat it.
    if (sentCount_ >= rom::RX_STREAM_LENGTH) return Status::success();
    sent_.at(static_cast<std::size_t>(sentCount_++)) = byte;
    if (sentCount_ == 1) {
        // A file that cannot be written is told at once, not after two passes.
        const Status writable = checkFileWritable(path_.data());
        if (!writable.ok) return writable;
    }
    if (sentCount_ % rom::PASS_LENGTH != 0) return Status::success();
    return storeReceived();
}

// The file is written only once a whole image has come: bank 0 and then a second pass,
// bank 1 or bank 0 again (one bank in use, stored twice, as a read of that stream gives).
// A lone bank-0 pass could be either image, so it is not guessed at.
Status ImageFileLink::storeReceived() {
    const rom::DecodedImage decoded = rom::decodeStream(sent_, rom::RomImage{});
    if (!decoded.complete) return Status::success();
    const Status status = writeImageFile(path_.data(), decoded.banks);
    if (status.ok) stored_ = true;
    return status;
}

Status ImageFileLink::finishTransfer() {
    if (sentCount_ == 0 || stored_) return Status::success();
    const int passes = std::min(sentCount_, rom::RX_STREAM_LENGTH) / rom::PASS_LENGTH;
    return Status::failure(Fault::NO_WHOLE_IMAGE, 0,
                           "image file unchanged: %d whole pass%s arrived, an image takes 2",
                           passes, passes == 1 ? "" : "es");
}

Status ImageFileLink::loadImage() {
    rom::RomImage rom{};
    const Status status = readImageFile(path_.data(), rom);
    if (!status.ok) return status;
    twoBanks_ = rom::bank1InUse(rom);
    passes_[0] = rom::encodePass(rom.bank[0], 0);
    passes_[1] = rom::encodePass(rom.bank[1], 1);
    loaded_ = true;
    return status;
}

ReceiveOutcome ImageFileLink::receive(std::uint8_t& byte, int, Keyboard&, Status& why) {
    if (!loaded_) {
        why = loadImage();
        if (!why.ok) return ReceiveOutcome::FAILED;
    }
    const long pass = sendPosition_ / rom::PASS_LENGTH;
    const int bank = twoBanks_ ? static_cast<int>(pass % 2) : 0;
    byte = passes_.at(static_cast<std::size_t>(bank))
               .at(static_cast<std::size_t>(sendPosition_ % rom::PASS_LENGTH));
    ++sendPosition_;
    return ReceiveOutcome::BYTE;
}

}  // namespace platform
