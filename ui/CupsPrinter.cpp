/*
 * Collects text on one page, appends finished pages to a single string and sends that string to
 * the CUPS server in endJob. The order is beginJob, then text and newPage, then endJob; running_
 * is true in between, and text or newPage outside that stretch only sets failed_. A failure sticks
 * until a beginJob with no job running clears it, and endJob cancels a job that has failed.
 */
#include "ui/CupsPrinter.h"

#include <cups/cups.h>

#include <algorithm>

namespace ui {

CupsPrinter::CupsPrinter(int pageLines) : pageLines_(std::max(pageLines, 1)) {}

CupsPrinter::~CupsPrinter() {
    if (running_) cancel();
}

void CupsPrinter::fail() {
    failed_ = true;
    // The first error text is kept, so a failed finish does not hide the failed write before it.
    if (errorText_.empty()) {
        const char* text = cupsLastErrorString();
        errorText_ = text != nullptr ? text : "";
    }
}

void CupsPrinter::cancel() {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
    running_ = false;
}

bool CupsPrinter::beginJob(const std::string& title) {
    if (running_) {
        // The running job is marked as failed too, so its endJob will cancel it.
        failed_ = true;
        return false;
    }
    failed_ = false;
    errorText_.clear();
    page_.clear();
    document_.clear();
    jobId_ = 0;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) {
        fail();
        return false;
    }
    // The name is copied because dest is freed next, while later calls still need it.
    destination_ = dest->name;
    cupsFreeDests(1, dest);
    jobId_ = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), title.c_str(), 0, nullptr);
    if (jobId_ == 0) {
        fail();
        return false;
    }
    running_ = true;
    return true;
}

void CupsPrinter::text(int x, int y, const std::string& text) {
    if (!running_) {
        failed_ = true;
        return;
    }
    page_.place(x, y, text);
}

void CupsPrinter::newPage() {
    if (!running_) {
        failed_ = true;
        return;
    }
    document_ += page_.text();
    document_ += '\f';
    page_.clear();
}

void CupsPrinter::endJob() {
    if (!running_) return;
    document_ += page_.text();
    page_.clear();
    if (failed_) {
        cancel();
        return;
    }
    const char* name = destination_.c_str();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name, jobId_, "print-out", CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE) {
        fail();
        cancel();
        return;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, document_.data(), document_.size()) != HTTP_STATUS_CONTINUE) fail();
    // Called even after a failed write, to end the request that cupsStartDocument opened.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name) != IPP_STATUS_OK) fail();
    running_ = false;
    if (failed_) cupsCancelJob2(CUPS_HTTP_DEFAULT, name, jobId_, 0);
}

}  // namespace ui
