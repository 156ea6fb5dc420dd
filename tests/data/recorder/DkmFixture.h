#pragma once

#include "link/LinkFixture.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "link/DkmOperations.h"

#include <QTemporaryDir>

// The simulated analyser with a display/recorder module on the line, a data folder and a
// settings file of the test's own.
class DkmFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().WaitTickMs = 1;
        bus.dkm().present = true;
        linkState().NoAnswer = false;
    }
    void TearDown() override {
        resetAppState();
        LinkFixture::TearDown();
    }

    sim::SimDkmModule& dkm() { return bus.dkm().own; }
    static QByteArray op(int code, int b2 = 0, int b3 = 0, int b4 = 0, int b5 = 0) {
        return bytes({13, code, b2, b3, b4, b5, 0, 0});
    }
    // The command-13 frames of one operation.
    QList<QByteArray> ops(int code) const {
        QList<QByteArray> out;
        for (const QByteArray& f : framesOf(13))
            if (std::uint8_t(f.at(1)) == code)
                out << f;
        return out;
    }
    // The module answers one operation as the script says (an empty answer: silence).
    void answerOp(int code, const QByteArray& answer) {
        bus.script = [code, answer](const QByteArray& f) -> std::optional<QByteArray> {
            if (f.size() == 8 && f.at(0) == 13 && std::uint8_t(f.at(1)) == code)
                return answer;
            return std::nullopt;
        };
    }

    QTemporaryDir dataFolder;
};
