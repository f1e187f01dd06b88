/*
 * Exercises the import hint, the arrow geometry and the format help popup on real widgets. The
 * fixture builds a festival with two days and no artists, lays a button over a table in a host
 * window and puts the hint on top. The tests then change the store, the window size or the
 * button's visibility and read back the hint's visibility and anchor. The arrow test compares path
 * elements with values worked out by hand, and the popup test reads the labels of a shown help
 * view.
 */
#include "planning/CurvedArrow.h"
#include "planning/ImportFormatHelpView.h"
#include "planning/ImportOnboardingHint.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace scenovo;
using namespace scenovo::test;
using namespace Qt::StringLiterals;

namespace {

// A panel shaped like the planning window: a command row over a table.
class HintFixture : public ::testing::Test
{
protected:
    // Leaves the festival with two days and no artists, day one selected, which is the state in
    // which the hint shows. The store gets its project before the hint is built on it, and the
    // host is shown last.
    void SetUp() override
    {
        clearSettings();
        store = std::make_unique<FestivalStore>(storeFolder.path());
        FestivalProject festival;
        festival.id = QUuid::createUuid();
        festival.profile.id = QUuid::createUuid();
        const FestivalDay one {QUuid::createUuid(), u"Jour 1"_s, 0};
        const FestivalDay two {QUuid::createUuid(), u"Jour 2"_s, 86400};
        festival.profile.days = {one, two};
        festival.profile.selectedDayID = one.id;
        otherDay = two.id;
        store->setProjects({festival});
        store->selectProject(festival.id);

        host.resize(900, 600);
        auto *layout = new QVBoxLayout(&host);
        auto *row = new QHBoxLayout;
        importButton = new QPushButton(u"Importer"_s, &host);
        // The spacing keeps the button away from the left edge, so the anchor checks also cover
        // the horizontal mapping into the host.
        row->addSpacing(120);
        row->addWidget(importButton);
        row->addStretch();
        layout->addLayout(row);
        table = new QTableWidget(10, 3, &host);
        layout->addWidget(table);
        hint = new ImportOnboardingHint(&host, importButton, *store);
        host.show();
        // Runs the event loop briefly so the layout gives the button its final position before a
        // test reads it.
        QTest::qWait(10);
    }

    // Gives the middle of the button's lower edge in host coordinates, the point the hint must
    // anchor to. For a button 80 wide and 24 high, local (40, 24) is mapped through the layout;
    // the half width is an integer division.
    QPointF buttonBottomCentre() const
    {
        return QPointF(importButton->mapTo(&host, QPoint(importButton->width() / 2, importButton->height())));
    }

    TempStoreFolder storeFolder;
    std::unique_ptr<FestivalStore> store;
    // Declared after the store, so the host and the widgets it owns are destroyed first, while the
    // store handed to the hint still exists.
    QWidget host;
    QPushButton *importButton = nullptr;
    QTableWidget *table = nullptr;
    ImportOnboardingHint *hint = nullptr;
    QUuid otherDay;
};

} // namespace

TEST_F(HintFixture, ShownOverAnEmptyFestivalOnly)
{
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->geometry(), host.rect());
    ASSERT_TRUE(hint->anchorPoint());
    EXPECT_EQ(*hint->anchorPoint(), buttonBottomCentre());

    // An artist on a day other than the one shown still hides it.
    const QUuid added = store->addArtist(otherDay);
    EXPECT_FALSE(hint->isVisible());
    store->deleteArtist(added);
    EXPECT_TRUE(hint->isVisible());

    // It follows the button when the window is resized.
    host.resize(1200, 700);
    // The layout moves the button only once events run, so the new anchor can be compared only
    // after this wait.
    QTest::qWait(10);
    EXPECT_EQ(hint->geometry(), host.rect());
    EXPECT_EQ(*hint->anchorPoint(), buttonBottomCentre());

    // No button laid out, no hint.
    importButton->hide();
    // The festival is still empty here, so the missing button alone takes away both the anchor and
    // the hint.
    EXPECT_FALSE(hint->anchorPoint());
    EXPECT_FALSE(hint->isVisible());
    importButton->show();
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(HintFixture, ClicksPassThroughToTheWidgetsUnder)
{
    ASSERT_TRUE(hint->isVisible());
    // With this attribute set, childAt skips the hint even though it covers the whole host. The
    // lookups below depend on that.
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint onTable = table->mapTo(&host, table->rect().center());
    const QPoint onButton = importButton->mapTo(&host, importButton->rect().center());
    QWidget *underTable = host.childAt(onTable);
    ASSERT_TRUE(underTable);
    // childAt returns the deepest widget, which for a table is normally its viewport, so a
    // descendant of the table counts as well.
    EXPECT_TRUE(underTable == table || table->isAncestorOf(underTable));
    EXPECT_EQ(host.childAt(onButton), importButton);

    QSignalSpy clicked(importButton, &QPushButton::clicked);
    // QTest sends the click straight to the widget it is given, without looking up what lies under
    // the point. Taking the target from childAt is what makes this a test of the hint letting
    // clicks through.
    QWidget *target = host.childAt(onButton);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&host, onButton));
    EXPECT_EQ(clicked.count(), 1);

    // And the hint paints something: the dotted arrow and the invitation.
    const QImage picture = hint->grab().toImage();
    // Counts pixels that are not fully transparent, sampling every second column and row, so about
    // a quarter of the picture is read.
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 50);
}

TEST(CurvedArrowPath, ControlPointAndHead)
{
    const double headAngle = std::numbers::pi / 7;
    // The control point has the middle x, and its y is the middle y plus 0.32 of the height
    // difference. From (40, 278) to (110, 122) that is x = 75 and y = 200 - 0.32 * 156 = 150.08.
    const struct
    {
        QPointF start, end, control;
    } cases[] = {
        // At one height the curve is a straight line and the head lies along it.
        {{0, 100}, {100, 100}, {50, 100}},
        {{40, 278}, {110, 122}, {75, 150.08}},
        {{200, 0}, {0, 200}, {100, 164}},
    };
    for (const auto &c : cases) {
        const CurvedArrow arrow {c.start, c.end};
        EXPECT_NEAR(arrow.controlPoint().x(), c.control.x(), 1e-9);
        EXPECT_NEAR(arrow.controlPoint().y(), c.control.y(), 1e-9);
        const QPainterPath path = arrow.path();
        ASSERT_EQ(path.elementCount(), 8); // move, curve (3), two strokes of the head (2 each)
        EXPECT_EQ(QPointF(path.elementAt(0)), c.start);
        EXPECT_TRUE(path.elementAt(1).type == QPainterPath::CurveToElement);
        EXPECT_EQ(QPointF(path.elementAt(3)), c.end);
        // The curve arrives at its end along the line from the control point, so this is the
        // direction the head must follow.
        const double theta = std::atan2(c.end.y() - c.control.y(), c.end.x() - c.control.x());
        for (int stroke = 0; stroke < 2; ++stroke) {
            const double angle = theta + (stroke == 0 ? -headAngle : headAngle);
            EXPECT_TRUE(path.elementAt(4 + 2 * stroke).isMoveTo());
            EXPECT_EQ(QPointF(path.elementAt(4 + 2 * stroke)), c.end);
            // Elements 4 and 6 move back to the end point, and elements 5 and 7 are the two tips,
            // hence the step of two per stroke.
            const QPointF tip = path.elementAt(5 + 2 * stroke);
            EXPECT_NEAR(tip.x(), c.end.x() - 9 * std::cos(angle), 1e-9);
            EXPECT_NEAR(tip.y(), c.end.y() - 9 * std::sin(angle), 1e-9);
        }
    }
    // Straight: the head's two tips sit symmetrically behind the end.
    const QPainterPath straight = CurvedArrow {{0, 100}, {100, 100}}.path();
    // With theta at 0 the tips lie 9 * sin(pi/7), about 3.9, below and above the end: 103.9 + 96.1
    // = 200. Both have x at about 91.9.
    EXPECT_NEAR(QPointF(straight.elementAt(5)).y() + QPointF(straight.elementAt(7)).y(), 200, 1e-9);
    EXPECT_NEAR(QPointF(straight.elementAt(5)).x(), 100 - 9 * std::cos(headAngle), 1e-9);
}

TEST(ImportFormatHelp, AFixedWidthPopupWithTheExpectedColumns)
{
    QWidget anchorWindow;
    auto *button = new QPushButton(u"?"_s, &anchorWindow);
    anchorWindow.show();
    ImportFormatHelpView help(&anchorWindow);
    help.showBelow(button);
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(help.width(), 340);

    QStringList texts;
    for (const QLabel *label : help.findChildren<QLabel *>()) {
        // Checked on every label in the popup, so no text can be taken for markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        texts.append(label->text());
    }
    for (const char16_t *expected : {u"Artiste", u"Nom, Artist ou Name \u2014 seule colonne obligatoire.",
             u"Stage. Par d\u00e9faut \u00ab MAIN STAGE \u00bb si absente.", u"Autres",
             u"R\u00e9solution, Fr\u00e9quence, Media server, Entr\u00e9e principale/secours."})
        EXPECT_TRUE(texts.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString();
    // Five columns are marked in all: one required and four optional.
    EXPECT_EQ(help.findChildren<QLabel *>(u"requiredMarker"_s).size(), 1);
    EXPECT_EQ(help.findChildren<QLabel *>(u"optionalMarker"_s).size(), 4);

    // The long note wraps inside the width instead of widening the popup.
    const QLabel *note = help.findChild<QLabel *>(u"importHelpNote"_s);
    ASSERT_TRUE(note);
    // 340 is the popup width checked above, which leaves the note at most 308.
    EXPECT_LE(note->width(), 340 - 32);
    // More than two line heights shows that the text really wrapped and was not cut to a single
    // line.
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height());
}
