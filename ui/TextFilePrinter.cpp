/*
 * Collects placed text one page at a time and writes each finished page to a file that replaces
 * the target only when the job ends without failure. A job runs from beginJob to endJob, and the
 * open file object marks it as running.
 */
#include "ui/TextFilePrinter.h"

#include <algorithm>
#include <cerrno>

namespace ui {

TextFilePrinter::TextFilePrinter(std::filesystem::path target, int pageLines)
    : target_(std::move(target)), pageLines_(std::max(pageLines, 1)) {}

void TextFilePrinter::fail(int error) {
    failed_ = true;
    // The first error is kept, since later ones may only follow from it.
    if (error_ == 0) error_ = error;
}

bool TextFilePrinter::beginJob(const std::string&) {
    if (file_ != nullptr) {
        fail(EBUSY);
        return false;
    }
    failed_ = false;
    error_ = 0;
    page_.clear();
    file_ = std::make_unique<platform::AtomicFile>(target_);
    if (!file_->good()) {
        fail(file_->error());
        file_.reset();
        return false;
    }
    return true;
}

void TextFilePrinter::text(int x, int y, const std::string& text) {
    if (file_ == nullptr) {
        fail(EINVAL);
        return;
    }
    page_.place(x, y, text);
}

void TextFilePrinter::writePage(bool ended) {
    std::string out = page_.text();
    // A form feed (byte 12) ends every page that was ended.
    if (ended) out += '\f';
    // After a failure pages are dropped unwritten, but still cleared.
    if (!failed_ && !file_->write(out.data(), out.size())) fail(file_->error());
    page_.clear();
}

void TextFilePrinter::newPage() {
    if (file_ == nullptr) {
        fail(EINVAL);
        return;
    }
    writePage(true);
}

void TextFilePrinter::endJob() {
    if (file_ == nullptr) return;
    // The last page gets no form feed.
    writePage(false);
    if (failed_) {
        file_->discard();
    } else if (!file_->commit()) {
        fail(file_->error());
    }
    file_.reset();
}

}  // namespace ui
