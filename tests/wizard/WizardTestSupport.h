#pragma once

#include "base/UMyIniFile.h"
#include "engine/UConvertOptions.h"

#include <QString>

namespace tessaline::test {

//! An options object that keeps one text and counts the refreshes a change notification asks for.
class TTextOptions : public TDataConvertModel {
public:
    QString Text;
    int AfterLoadCount = 0;

    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
    void AfterLoad() override { ++AfterLoadCount; }
};

} // namespace tessaline::test
