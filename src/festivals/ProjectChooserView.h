#pragma once

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <functional>

class QAbstractButton;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace scenovo {

class FestivalStore;

// The welcome sheet: the active festivals and three actions. The user closes
// it only through its actions, never with Escape or the window's close
// button; every action ends with finished() (accepted).
class ProjectChooserView : public QDialog
{
    Q_OBJECT
public:
    using OpenWindow = std::function<void(const QString &identifier)>;

    ProjectChooserView(FestivalStore *store, OpenWindow openWindow, QWidget *parent = nullptr);

    // The actions, as the buttons run them.
    void selectFestivalAndDismiss(const QUuid &projectID);
    void closeSheet();
    void loadFestival();
    void createFestival();

    // The row buttons, in list order; empty in the empty state.
    QList<QAbstractButton *> festivalRows() const { return m_rows; }
    bool isShowingEmptyState() const;
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *loadButton() const { return m_loadButton; }
    QPushButton *createButton() const { return m_createButton; }

    // The name and location a row shows for a profile's texts.
    static QString displayedName(const QString &name);
    static QString displayedLocation(const QString &location);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void dismiss();
    void rebuildList();

    QPointer<FestivalStore> m_store;
    OpenWindow m_openWindow;
    QStackedWidget *m_listStack = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_emptyState = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QAbstractButton *> m_rows;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_createButton = nullptr;
};

} // namespace scenovo
