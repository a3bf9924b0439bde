#pragma once

#include <utility>

#include <QString>
#include <QWidget>

namespace Ui {
class TSSHSettingsFrame;
}

namespace tessaline {

class TDBLogonOption;

//! The SSH tunnel settings of a logon form in a group that opens and closes: whether to use a
//! tunnel, its host, port and user, and a password or a private key file (whose passphrase the
//! password field then holds). Open at start when the option uses a tunnel. Main thread only.
class TSSHSettingsFrame : public QWidget {
    Q_OBJECT

public:
    static inline const QString PasswordKind = QStringLiteral("Password");
    static inline const QString PublicKeyKind = QStringLiteral("PublicKey");

    explicit TSSHSettingsFrame(QWidget *parent = nullptr);
    ~TSSHSettingsFrame() override;

    //! Whether the settings are shown.
    bool IsExpanded() const;
    void SetExpanded(bool expanded);

    void LoadFromOption(const TDBLogonOption &option);
    void SaveToOption(TDBLogonOption &option) const;
    //! With a tunnel asked for, the first missing setting and its message (the group opens to show
    //! it); no control when the settings can be used.
    std::pair<QWidget *, QString> FirstFault();

private:
    void UpdateControls();
    void ChooseKeyFile();

    Ui::TSSHSettingsFrame *ui;
};

} // namespace tessaline
