// Shared pieces of the skin tests: one application object, a string reader with
// a fixed table, a scratch program folder and small picture writers.
#pragma once

#include <QApplication>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>

#include "OrvaneRecords.h"
#include "SkinContext.h"

// The application every widget test needs, made on first use.
QApplication& TestApp();

// A string reader answering from a table; unknown keys have no text.
class FakeStrings : public XmlRW {
public:
    explicit FakeStrings(std::map<std::u16string, std::u16string> texts) : m_texts(std::move(texts)) {}
    int GetResourceString(const char16_t* key, char16_t* text, int capacity) override;

private:
    std::map<std::u16string, std::u16string> m_texts;
};

// A scratch program folder installed in the skin context for the test's life;
// restores the previous context afterwards.
class ScratchProgramFolder {
public:
    ScratchProgramFolder();
    ~ScratchProgramFolder();
    QString Path() const { return m_dir.path(); }
    // Writes `picture` as a PNG at a path relative to the program folder.
    void WritePng(const QString& relative, const QImage& picture) const;

private:
    QTemporaryDir m_dir;
    SkinContext m_saved;
};

// Runs `answer` on the next modal dialog once it is showing.
void WhenModalShows(std::function<void(QWidget*)> answer);
