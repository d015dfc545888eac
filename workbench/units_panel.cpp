/*
 * Builds the form for the unit system, the digits and one unit list per quantity, and keeps units_
 * in step with it. A user's change updates units_ where units are concerned, then emits Changed.
 * ShowUnits refills the lists from units_, with filling_ raised so that the signals this causes
 * are not taken for the user's choices.
 */
#include "units_panel.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vapomatic::workbench {
namespace {

// A string_view need not end in a null, so the length is passed along.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "speed_of_sound" becomes "Speed of sound"; the empty check guards the access to the first
// character.
QString Capitalised(std::string_view text) {
  QString label = FromView(text);
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  if (!label.isEmpty()) label[0] = label[0].toUpper();
  return label;
}

}  // namespace

UnitsPanel::UnitsPanel(QWidget* parent) : QGroupBox(tr("Units and digits"), parent) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  systemBox_ = new QComboBox(this);
  systemBox_->setObjectName(QStringLiteral("unitSystem"));
  for (const std::string_view system : library::UnitSystems()) {
    systemBox_->addItem(FromView(system), FromView(system));
  }
  form->addRow(tr("S&ystem:"), systemBox_);

  digitsBox_ = new QSpinBox(this);
  digitsBox_->setObjectName(QStringLiteral("digits"));
  digitsBox_->setRange(library::kMinimumDigits, library::kMaximumDigits);
  digitsBox_->setValue(library::kDefaultDigits);
  digitsBox_->setToolTip(tr("Significant digits of every value shown"));
  form->addRow(tr("&Digits:"), digitsBox_);

  const auto kinds = library::UnitKinds();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("unit_") + FromView(kinds[kind].key));
    // A box's position here is its kind, which ShowUnits relies on.
    kindBoxes_.push_back(box);
    // The batch tool's short key as the label, the quantity's full name on
    // hovering: the panel stays narrow beside the tabs.
    auto* label = new QLabel(Capitalised(kinds[kind].key) + QLatin1Char(':'), this);
    label->setToolTip(Capitalised(kinds[kind].name));
    box->setToolTip(Capitalised(kinds[kind].name) +
                    tr(": a unit for this quantity whatever the system"));
    form->addRow(label, box);
    // kind and box are captured by value because the handler runs long after the loop's variables
    // are gone.
    connect(box, &QComboBox::currentIndexChanged, this, [this, kind, box] {
      if (filling_) return;
      const QString unit = box->currentData().toString();
      // The list's first item carries empty data and stands for the system's unit, so choosing it
      // drops the override.
      if (unit.isEmpty()) {
        units_.ClearOverride(kind);
      } else {
        units_.SetOverride(kind, unit.toStdString());
      }
      emit Changed();
    });
  }

  resetButton_ = new QPushButton(tr("System &units for all"), this);
  resetButton_->setObjectName(QStringLiteral("resetUnits"));
  resetButton_->setToolTip(tr("Every quantity in the system's unit"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(resetButton_);
  layout->addStretch(1);

  connect(systemBox_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    units_.SetSystem(systemBox_->currentData().toString().toStdString());
    // The first item of each list names the system's unit, so the lists are rebuilt for the new
    // system. Overrides stay in units_ and are selected again.
    ShowUnits();
    emit Changed();
  });
  connect(digitsBox_, &QSpinBox::valueChanged, this, [this] {
    if (!filling_) emit Changed();
  });
  connect(resetButton_, &QPushButton::clicked, this, [this] {
    units_.ClearOverrides();
    ShowUnits();
    emit Changed();
  });
  // The lists are empty until this first fill.
  ShowUnits();
}

int UnitsPanel::Digits() const { return digitsBox_->value(); }

// Replaces units and digits together without emitting Changed, since the handlers return while
// filling_ is set; a caller that needs views refreshed must do it itself.
void UnitsPanel::Set(const UnitSelection& units, int digits) {
  units_ = units;
  filling_ = true;
  systemBox_->setCurrentIndex(
      std::max(0, systemBox_->findData(QString::fromStdString(units.System()))));
  digitsBox_->setValue(digits);
  filling_ = false;
  // Runs after filling_ is lowered because ShowUnits raises and lowers the flag itself.
  ShowUnits();
}

// Each quantity's list: first the system's unit (no override), then every
// unit of the quantity.
void UnitsPanel::ShowUnits() {
  // Clearing a box and adding its first item both change the current index; unguarded, the handler
  // would read the empty data and erase the override about to be shown.
  filling_ = true;
  for (std::size_t kind = 0; kind < kindBoxes_.size(); ++kind) {
    QComboBox* box = kindBoxes_[kind];
    box->clear();
    const std::string_view systemUnit = library::SystemUnit(units_.System(), kind);
    box->addItem(tr("%1 (system)").arg(FromView(library::UnitSymbol(kind, systemUnit))), QString());
    for (const std::string_view name : library::UnitNames(kind)) {
      box->addItem(FromView(library::UnitSymbol(kind, name)), FromView(name));
    }
    const auto chosen = units_.OverrideOf(kind);
    // Index 0 is the system's item, used when there is no override or when findData gives -1.
    box->setCurrentIndex(chosen ? std::max(0, box->findData(FromView(*chosen))) : 0);
  }
  filling_ = false;
}

QWidget* UnitsPanel::FirstControl() const { return systemBox_; }
QWidget* UnitsPanel::LastControl() const { return resetButton_; }

}  // namespace vapomatic::workbench
