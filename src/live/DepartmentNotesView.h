#pragma once

#include "model/FestivalProfile.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace scenovo {

class FestivalStore;
class KVXPanel;

// Which of the festival's four department notes a view edits.
enum class DepartmentNotesField { audio, light, rigging, sfx };

// "audio", "light" and "rigging" name their notes; any other key the sfx notes.
DepartmentNotesField festivalNotesField(const QString &key);
QString departmentNotes(const FestivalProfile &profile, DepartmentNotesField field);
void setDepartmentNotes(FestivalProfile &profile, DepartmentNotesField field, const QString &text);

// One department's technical notes for the whole festival, in the shared
// panel: the heading, a hint and the editor. Every keystroke of the user is
// written through the store; a change from elsewhere (undo, another festival)
// replaces the text in place, cursor kept, nothing written back.
class DepartmentNotesView : public QWidget
{
    Q_OBJECT
public:
    DepartmentNotesView(FestivalStore *store, const QString &title, const QString &icon, const QColor &color,
        DepartmentNotesField field, QWidget *parent = nullptr);

    DepartmentNotesField field() const { return m_field; }
    QLabel *heading() const { return m_heading; }
    QLabel *hint() const { return m_hint; }
    QPlainTextEdit *editor() const { return m_editor; }

    // Reads the notes of the current festival again.
    void refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    void write();
    void applyColors();

    QPointer<FestivalStore> m_store;
    QString m_icon;
    QColor m_color;
    DepartmentNotesField m_field;
    KVXPanel *m_panel = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_hint = nullptr;
    QPlainTextEdit *m_editor = nullptr;
};

} // namespace scenovo
