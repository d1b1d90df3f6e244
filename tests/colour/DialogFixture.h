#pragma once

#include "colour/ColorImage.h"
#include "colour/IntEdit.h"
#include "colour/KivoColorSelectForm.h"
#include "colour/WebEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A "Select Color" dialog shown and active, opened on a colour as its
// opener does, with the controls looked up by name.
class DialogFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        dialog.reset();
        TKivoColorSelectForm::SetCurrentPreviewMode(PreviewMode::HSV);
    }

    void open(TColor color, TColorDialogOptions options = {})
    {
        dialog = std::make_unique<TKivoColorSelectForm>();
        dialog->SetColor(color);
        dialog->SetOptions(options);
        dialog->OnColorPreview = [this](QObject*, TColor c) { previews.push_back(c); };
        dialog->move(40, 40);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    template <class T = QWidget> T* child(const char* name) const
    {
        T* found = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TIntEdit* field(const char* name) const { return child<TIntEdit>(name); }
    TWebEdit* web() const { return child<TWebEdit>("WebField"); }
    ColorImage* image(const char* name) const { return child<ColorImage>(name); }

    // The six number fields, H S V R G B, as one text.
    QString fields() const
    {
        QStringList texts;
        for (const char* name : {"HField", "SField", "VField", "RField", "GField", "BField"})
            texts << field(name)->text();
        return texts.join(' ');
    }

    QPoint rectangleMarker() const { return image("ColorCursorImage")->pos(); }
    int stripMarkerTop() const { return image("SpectrumCursorImage")->y(); }
    QRgb rectanglePixel(int x, int y) const { return image("RectangleImage")->image().pixel(x, y); }

    // Types `keys` into `widget` after clicking it, as a user would.
    void clickAndType(QWidget* widget, const QString& keys)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(widget, keys);
    }

    std::unique_ptr<TKivoColorSelectForm> dialog;
    std::vector<TColor> previews;
};
