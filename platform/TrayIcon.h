// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <QMenu>
class QSystemTrayIcon;
class QWidget;

// The window's icon in the notification area. Visible is kept exactly as the
// program sets it. Where the desktop has no notification area the minimised
// window's taskbar button stands in for the icon: restoring the window counts
// as a click on the icon.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(QWidget& window);
    ~TrayIcon() override;

    void SetIcon(const QIcon& icon) { icon_ = icon; }
    void SetPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* PopupMenu() const { return menu_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSystemTrayIcon& SystemIcon();

    QWidget& window_;
    QIcon icon_;
    QPointer<QMenu> menu_;
    QSystemTrayIcon* systemIcon_ = nullptr;
    bool visible_ = false;
};
