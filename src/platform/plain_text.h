// Text put together without snprintf, which a signal handler may not call: the backups'
// names, paths and reasons, made alike by the screens and by the SIGTERM handler.
#pragma once

#include <cstddef>

namespace platform {

// Writes into out[0..size), always ended with NUL; what does not fit is cut short, and
// whole() tells whether anything was.
class PlainText {
  public:
    PlainText(char* out, std::size_t size) : out_(out), size_(size) { end(); }

    PlainText& text(const char* s) {
        while (*s != '\0') put(*s++);
        end();
        return *this;
    }
    PlainText& character(char c) {
        put(c);
        end();
        return *this;
    }
    // In decimal, 0 or more, with zeros in front up to width digits.
    PlainText& number(long value, int width = 1) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while ((value > 0 || count < width) && count < static_cast<int>(sizeof digits));
        while (count > 0) put(digits[--count]);
        end();
        return *this;
    }

    bool whole() const { return used_ < size_; }
    std::size_t length() const { return used_; }

  private:
    void put(char c) {
        if (used_ + 1 < size_) out_[used_] = c;
        ++used_;
    }
    void end() {
        if (size_ > 0) out_[used_ < size_ ? used_ : size_ - 1] = '\0';
    }

    char* out_;
    std::size_t size_;
    std::size_t used_ = 0;
};

}  // namespace platform
