/*
 * Records print calls job by job, turning unit positions into character cells for the page text
 * while keeping the raw positions beside it.
 */
#include "ui/RecordingPrinter.h"

#include <algorithm>

namespace ui {

RecordingPrinter::RecordingPrinter(int pageLines, int lineHeight, int characterWidth)
    : pageLines_(std::max(pageLines, 1)),
      lineHeight_(std::max(lineHeight, 1)),
      characterWidth_(std::max(characterWidth, 1)) {}

bool RecordingPrinter::beginJob(const std::string& title) {
    // A refusal uses up refuseNext_, so the job after it can start. A job that is already running
    // goes on.
    if (running_ || refuseNext_) {
        refuseNext_ = false;
        failed_ = true;
        return false;
    }
    jobs_.push_back(PrintJob{title, {PrintPage{}}, {}, 0, false});
    running_ = true;
    failed_ = false;
    printed_ = 0;
    return true;
}

void RecordingPrinter::endJob() {
    if (!running_) return;
    // A page end as the last call leaves no empty page behind.
    if (job().pages.size() > 1 && job().pages.back().empty()) job().pages.pop_back();
    job().ended = true;
    running_ = false;
}

void RecordingPrinter::text(int x, int y, const std::string& text) {
    if (!running_) {
        failed_ = true;
        return;
    }
    int page = static_cast<int>(job().pages.size()) - 1;
    job().texts.push_back(PrintedText{page, x, y, text});
    job().pages.back().place(x / characterWidth_, y / lineHeight_, text);
    // With a limit of 2 the second text sets the failure but is still recorded; -1 means no limit.
    if (failAfter_ >= 0 && ++printed_ >= failAfter_) failed_ = true;
}

void RecordingPrinter::newPage() {
    if (!running_) {
        failed_ = true;
        return;
    }
    job().pages.emplace_back();
    ++job().pageEnds;
}

}  // namespace ui
