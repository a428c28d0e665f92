#pragma once
// A code plug with its three parts over a cleared image, whose conflict boxes
// show the caption of the field and then the fields it noted, each by its
// field name.

#include <gtest/gtest.h>

#include <string>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "tests/model/NamedReportedField.h"
#include "tests/support/RecordingPresenter.h"

class ConflictBoxFixture : public ::testing::Test {
protected:
    ConflictBoxFixture()
    {
        // The conflict box shows caption, "\n", "\n\n" and the noted fields.
        messages.texts[31] = "%s%s%s%s%s";
        setReportedFieldLookup(namedReportedField);
        DependencyList.clear();
    }
    ~ConflictBoxFixture() override
    {
        setReportedFieldLookup(nullptr);
        DependencyList.clear();
    }

    // The fields noted in the last conflict box, which names the field by this caption.
    std::string notedFields(const std::string& caption) const
    {
        if (presenter.boxes.empty())
            return "<no box>";
        const std::string& text = presenter.boxes.back().text;
        return text.size() >= caption.size() + 3 ? text.substr(caption.size() + 3) : text;
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    CodePlug plug;
    CodePlugParts parts{plug};
};
