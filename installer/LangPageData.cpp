#include "LangPageData.h"

#include "pageSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

LangPageData::LangPageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = new QLabel(this);
    Label_1->setObjectName("Label_1");
    Label_1->setGeometry(0, 55, 400, 40);
    setDesignerDefaults(Label_1);
    Label_1->setText("Place a check beside each language library that you wish to install.");
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Label_4 = new QLabel(this);
    Label_4->setObjectName("Label_4");
    Label_4->setGeometry(10, 20, 130, 25);
    setDesignerDefaults(Label_4);
    Label_4->setText("Default language:");
    Label_4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ComboBox_1 = new QComboBox(this);
    ComboBox_1->setObjectName("ComboBox_1");
    ComboBox_1->setGeometry(151, 20, 220, 25);
    setDesignerDefaults(ComboBox_1, Qt::StrongFocus);
    ComboBox_1->setEditable(false);
    ComboBox_1->setMaxVisibleItems(10);

    ListView_2 = new QTreeWidget(this);
    ListView_2->setObjectName("ListView_2");
    ListView_2->move(0, 100);
    ListView_2->setMinimumSize(378, 160);
    ListView_2->setMaximumSize(378, 160);
    ListView_2->resize(378, 160);
    ListView_2->setFocusPolicy(Qt::TabFocus);
    ListView_2->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    ListView_2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListView_2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListView_2->setIndentation(20);
    ListView_2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_2->setAllColumnsShowFocus(false);
    ListView_2->setProperty("itemMargin", 1);
    ListView_2->setRootIsDecorated(false);
    ListView_2->setColumnCount(1);
    ListView_2->setHeaderLabels(QStringList(QStringLiteral("Package Manager")));
    ListView_2->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    ListView_2->header()->setStretchLastSection(false);
    ListView_2->setColumnWidth(0, 400);

    MultiLineEdit_1 = new QPlainTextEdit(this);
    MultiLineEdit_1->setObjectName("MultiLineEdit_1");
    MultiLineEdit_1->setGeometry(0, 265, 400, 50);
    setDesignerDefaults(MultiLineEdit_1, Qt::StrongFocus);
    MultiLineEdit_1->setBackgroundRole(QPalette::Base);
    MultiLineEdit_1->setPlainText("");
    MultiLineEdit_1->setReadOnly(true);
    MultiLineEdit_1->setOverwriteMode(false);

    Label_3 = new QLabel(this);
    Label_3->setObjectName("Label_3");
    Label_3->setGeometry(0, 320, 400, 30);
    setDesignerDefaults(Label_3);
    Label_3->setText("Required disk space:  %1 MB");
    Label_3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    resize(420, 430);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
