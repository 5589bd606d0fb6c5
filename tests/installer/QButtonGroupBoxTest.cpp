// The framed button group: identifiers, exclusive checking and the clicked
// identifier, with buttons that keep their own parents.
#include "QButtonGroupBox.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

TEST(QButtonGroupBox, NumbersButtonsAndReportsTheClickedOne)
{
    QWidget parent;
    QButtonGroupBox box(&parent, "group");
    EXPECT_EQ(box.objectName(), "group");
    EXPECT_EQ(box.group()->objectName(), "group");
    EXPECT_TRUE(box.exclusive());

    EXPECT_EQ(box.title(), "");
    EXPECT_EQ(box.alignment(), Qt::AlignLeft);

    QRadioButton a(&parent), b(&parent), c(&parent), d(&parent);
    box.addButton(&a);
    box.addButton(&b, 5);
    EXPECT_EQ(box.insert(&c), 6); // automatic identifiers go on after the highest
    EXPECT_EQ(box.id(&a), 0);
    EXPECT_EQ(box.id(&b), 5);
    EXPECT_EQ(box.id(&c), 6);
    EXPECT_EQ(box.insert(&d, 2), 2);
    EXPECT_EQ(box.button(5), &b);
    EXPECT_EQ(a.parentWidget(), &parent);
    EXPECT_EQ(box.checkedId(), -1);

    std::vector<int> clicked;
    QObject::connect(&box, &QButtonGroupBox::clicked, [&](int n) { clicked.push_back(n); });
    c.click();
    a.click();
    EXPECT_EQ(clicked, (std::vector<int>{6, 0}));
    EXPECT_EQ(box.checkedId(), 0);
    EXPECT_EQ(box.checkedButton(), &a);
    EXPECT_FALSE(c.isChecked());
}
