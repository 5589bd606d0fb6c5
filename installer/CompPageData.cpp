#include "CompPageData.h"

#include "pageSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

CompPageData::CompPageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = new QLabel(this);
    Label_1->setObjectName("Label_1");
    Label_1->setGeometry(0, 0, 370, 40);
    setDesignerDefaults(Label_1);
    Label_1->setText("");
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ListView_2 = new QTreeWidget(this);
    ListView_2->setObjectName("ListView_2");
    ListView_2->move(0, 40);
    ListView_2->setMinimumSize(375, 220);
    ListView_2->setMaximumSize(375, 220);
    ListView_2->resize(375, 220);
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
    ListView_2->setColumnWidth(0, 372);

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
