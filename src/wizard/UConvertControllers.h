#pragma once

#include "engine/UConvertOptions.h"
#include "wizard/UDataConvertController.h"

#include <QString>

namespace tessaline {

class TConvertSession;
class TSourceSetOptions;

//! The controllers of a session's source side; "SetType1To1" unless a many-item wizard says otherwise.
class TSourceSetController : public TDataConvertController {
public:
    virtual void SetSetType(const QString &setType) { m_setType = setType; }
    //! Names the source item (item pages of the many-item wizards).
    virtual void SetSourceName(const QString &name) { (void)name; }
    //! The item choice's SaveAndNotify, for the source-set page's Next.
    virtual void ChoiceSaveAndNotify() {}

    const QString &SetType() const { return m_setType; }

private:
    QString m_setType = TSourceOptions::SetType1To1;
};

//! The controllers of a session's destination side.
class TDestSetController : public TDataConvertController {
public:
    virtual void SetSourceSetOptions(TSourceSetOptions *options) { m_sourceSetOptions = options; }
    virtual void SourceChanged() {}
    //! Shows the rows of the destination (the convert page's View button).
    virtual void ViewDest() {}

    TSourceSetOptions *SourceSetOptions() const { return m_sourceSetOptions; }

private:
    TSourceSetOptions *m_sourceSetOptions = nullptr;
};

//! The controllers of the map of source items to destination items.
class TItemMapController : public TDataConvertController {
public:
    virtual void SourceChanged() {}
    virtual void DestChanged() {}
    //! After each run, also a failed one.
    virtual void AfterConvert() {}
};

//! The item map of sessions with one destination: nothing to map.
class TNullItemMapController : public TItemMapController {};

//! A controller over the current item's source and destination options.
class TItemPairController : public TDataConvertController {
public:
    //! Binds the item's source options and destination options (not owned).
    virtual void SetItemOptions(TSourceOptions *source, TDestOptions *dest) {
        m_sourceOptions = source;
        m_destOptions = dest;
    }

    TSourceOptions *SourceOptions() const { return m_sourceOptions; }
    TDestOptions *DestOptions() const { return m_destOptions; }

private:
    TSourceOptions *m_sourceOptions = nullptr;
    TDestOptions *m_destOptions = nullptr;
};

//! The controllers of the map of source columns to destination fields.
class TFieldMapController : public TItemPairController {
public:
    virtual void SourceChanged() {}
    virtual void DestChanged() {}
};

//! The field map of sessions whose destination is a set: each item is mapped on its own.
class TNullFieldMapController : public TFieldMapController {};

//! The controllers of the preview of the converted rows.
class TPreviewController : public TItemPairController {
public:
    virtual void SourceChanged() {}
    virtual void FieldMapChanged() {}
};

//! Sessions without a preview.
class TNullPreviewController : public TPreviewController {};

//! The controllers that run a session on the convert page.
class TExecuteController : public TDataConvertController {
public:
    //! The session it runs (not owned).
    virtual void SetSession(TConvertSession *session) { m_session = session; }
    TConvertSession *Session() const { return m_session; }
    virtual void Execute() {}
    virtual void Stop() {}

private:
    TConvertSession *m_session = nullptr;
};

} // namespace tessaline
