/*
 * Lets the user pick a pair, type its two inputs and see the state they give. Choosing a pair runs
 * ShowPair, which refills the fields and unit boxes; ComputeState then gathers them into a
 * request, has Compute evaluate it, and either marks the wrong fields or hands the state to the
 * table model. The request behind the state shown is kept, and each edit is compared with it to
 * decide whether that state still matches. While the code itself refills the boxes, filling_ holds
 * back the handlers. The presentation has to be set before the stored inputs, whose texts are put
 * into its locale.
 */
#include "state_tab.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "absence.hpp"
#include "number_text.hpp"
#include "table_view.hpp"

namespace vapomatic::workbench {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Mnemonics of the field labels, one letter each that no other control of
// the tab, the units beside it or the menus take.
QString WithMnemonic(const QString& label) {
  // The keys must equal what FieldLabel returns. A label not listed takes its first letter as the
  // mnemonic.
  static const QMap<QString, QString> kMnemonics = {
      {QStringLiteral("Temperature"), QStringLiteral("&Temperature:")},
      {QStringLiteral("Pressure"), QStringLiteral("&Pressure:")},
      {QStringLiteral("Enthalpy"), QStringLiteral("Ent&halpy:")},
      {QStringLiteral("Entropy"), QStringLiteral("E&ntropy:")},
      {QStringLiteral("Quality"), QStringLiteral("&Quality:")},
      {QStringLiteral("Density"), QStringLiteral("De&nsity:")},
      {QStringLiteral("Volume"), QStringLiteral("&Volume:")},
      {QStringLiteral("Internal energy"), QStringLiteral("Internal ener&gy:")},
  };
  const auto at = kMnemonics.find(label);
  return at != kMnemonics.end() ? *at : QStringLiteral("&") + label + QLatin1Char(':');
}

QString PairText(const app::InputPairInfo& pair) {
  return QStringLiteral("%1, %2  (%3)")
      .arg(FieldLabel(pair.fields[0]), FieldLabel(pair.fields[1]).toLower(), FromView(pair.name));
}

// Null where the field's quantity is not among the state's outputs; callers check for it.
const app::StateOutput* OutputOfField(const app::InputPairInfo& pair, int field) {
  return library::OutputOf(pair.fields[static_cast<std::size_t>(field)]);
}

}  // namespace

StateTab::StateTab(QWidget* parent) : QWidget(parent) {
  auto* pairLabel = new QLabel(tr("Pa&ir:"), this);
  pairBox_ = new QComboBox(this);
  pairBox_->setObjectName(QStringLiteral("pair"));
  for (const app::InputPairInfo& pair : library::Pairs()) {
    // The pair's name goes in as item data, which Pair and SetInputs search by, so the visible
    // text can change freely. The box is filled before its signal is connected, so the first item
    // selecting itself calls nothing.
    pairBox_->addItem(PairText(pair), FromView(pair.name));
  }
  pairLabel->setBuddy(pairBox_);

  auto* inputs = new QGridLayout;
  inputs->addWidget(pairLabel, 0, 0);
  inputs->addWidget(pairBox_, 0, 1, 1, 2);
  for (int i = 0; i < 2; ++i) {
    labels_[i] = new QLabel(this);
    fields_[i] = new QLineEdit(this);
    fields_[i]->setObjectName(QStringLiteral("field%1").arg(i));
    fields_[i]->setMinimumWidth(fields_[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
    unitBoxes_[i] = new QComboBox(this);
    unitBoxes_[i]->setObjectName(QStringLiteral("unit%1").arg(i));
    unitBoxes_[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The mnemonic in a label's text works only through its buddy, which receives the focus.
    labels_[i]->setBuddy(fields_[i]);
    inputs->addWidget(labels_[i], i + 1, 0);
    inputs->addWidget(fields_[i], i + 1, 1);
    inputs->addWidget(unitBoxes_[i], i + 1, 2);
    // textEdited fires for the user's typing only, not for setText. The unit box's signal below
    // fires for changes made by code as well, which is why InputsEdited checks filling_.
    connect(fields_[i], &QLineEdit::textEdited, this, &StateTab::InputsEdited);
    connect(unitBoxes_[i], &QComboBox::currentIndexChanged, this, &StateTab::InputsEdited);
  }
  inputs->setColumnStretch(3, 1);

  computeButton_ = new QPushButton(tr("&Compute"), this);
  computeButton_->setObjectName(QStringLiteral("compute"));
  computeButton_->setToolTip(tr("Compute the state of the two inputs (Enter)"));
  copyButton_ = new QPushButton(tr("Copy &state"), this);
  copyButton_->setObjectName(QStringLiteral("copyState"));
  copyButton_->setToolTip(tr("Copy the state as name, value and unit lines"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(computeButton_);
  buttons->addWidget(copyButton_);
  buttons->addStretch(1);
  inputs->addLayout(buttons, 3, 1, 1, 3);

  phaseLabel_ = new QLabel(this);
  phaseLabel_->setObjectName(QStringLiteral("phase"));
  QFont bold = phaseLabel_->font();
  bold.setBold(true);
  phaseLabel_->setFont(bold);
  phaseLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(QStringLiteral("status"));
  statusLabel_->setWordWrap(true);
  statusLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  table_ = new TableView(this);
  table_->setObjectName(QStringLiteral("stateTable"));
  table_->setModel(&model_);
  // A section's resize mode can be set only once the section exists, so the model is attached
  // first.
  table_->horizontalHeader()->setSectionResizeMode(StateTableModel::kProperty,
                                                   QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(StateTableModel::kValue,
                                                   QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(inputs);
  layout->addWidget(statusLabel_);
  layout->addWidget(phaseLabel_);
  layout->addWidget(table_, 1);

  connect(pairBox_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    ShowPair();
  });
  // The lambda drops the signal's checked flag. Connected directly, clicked would pass its false
  // as record, and the button's states would not be announced through Computed.
  connect(computeButton_, &QPushButton::clicked, this, [this] { ComputeState(); });
  connect(copyButton_, &QPushButton::clicked, this, &StateTab::CopyState);

  // Each call puts the second widget right after the first, so the calls must run in the order of
  // the chain.
  setTabOrder(pairBox_, fields_[0]);
  setTabOrder(fields_[0], unitBoxes_[0]);
  setTabOrder(unitBoxes_[0], fields_[1]);
  setTabOrder(fields_[1], unitBoxes_[1]);
  setTabOrder(unitBoxes_[1], computeButton_);
  setTabOrder(computeButton_, copyButton_);
  setTabOrder(copyButton_, table_);

  // Comes last because it writes to the labels, fields and unit boxes made above.
  ShowPair();
}

// Falls back to the first pair when the box's data names none, so the list of pairs must not be
// empty. Request keeps the address of the pair returned.
const app::InputPairInfo& StateTab::Pair() const {
  const auto* pair = library::FindPair(pairBox_->currentData().toString().toStdString());
  return pair != nullptr ? *pair : library::Pairs().front();
}

QString StateTab::PairName() const { return FromView(Pair().name); }

// The shown state is formatted anew without being computed again. The locale set here is also the
// one that later reads the fields and converts stored texts.
void StateTab::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  model_.SetPresentation(presentation);
  if (model_.State()) phaseLabel_->setText(QString::fromStdString(PhaseAndRegion(*model_.State())));
}

void StateTab::SetInputs(const QString& pair, const QMap<QString, PairInputs>& inputs) {
  for (auto at = inputs.cbegin(); at != inputs.cend(); ++at) {
    PairInputs shown = at.value();
    for (QString& text : shown.texts) text = FromStored(text, presentation_.locale);
    // Replaces the entry of the same pair; pairs missing from the argument keep what they had.
    inputs_.insert(at.key(), shown);
  }
  // A pair that is not in the box gives -1 and leaves the current choice.
  const int index = pairBox_->findData(pair);
  // The handler is held back and ShowPair called once below, since choosing the index already
  // current would send no signal, yet the fields need the new inputs.
  filling_ = true;
  if (index >= 0) pairBox_->setCurrentIndex(index);
  filling_ = false;
  ShowPair();
}

// The held inputs with the current pair's entry overwritten by what the widgets show now, computed
// or not. A disabled unit box stands for a fixed unit and is stored as an empty one.
QMap<QString, PairInputs> StateTab::ShownInputs() const {
  QMap<QString, PairInputs> inputs = inputs_;
  PairInputs& current = inputs[PairName()];
  for (int i = 0; i < 2; ++i) {
    current.texts[static_cast<std::size_t>(i)] = fields_[i]->text();
    current.units[static_cast<std::size_t>(i)] =
        unitBoxes_[i]->isEnabled() ? unitBoxes_[i]->currentData().toString() : QString();
  }
  return inputs;
}

// The same inputs with their texts turned back into the C locale, the reverse of what SetInputs
// does.
QMap<QString, PairInputs> StateTab::Inputs() const {
  QMap<QString, PairInputs> inputs = ShownInputs();
  for (PairInputs& pair : inputs) {
    for (QString& text : pair.texts) text = ToStored(text, presentation_.locale);
  }
  return inputs;
}

// Called after a successful computation only, so inputs_ does not take up texts that failed.
void StateTab::StoreFields() { inputs_ = ShownInputs(); }

// The fields and unit boxes of the pair chosen, with its last inputs.
void StateTab::ShowPair() {
  const app::InputPairInfo& pair = Pair();
  PairInputs stored = inputs_.value(FromView(pair.name));
  // Tested with contains because value() gives empty texts for a missing pair, which would look
  // the same as fields stored empty.
  if (!inputs_.contains(FromView(pair.name))) {
    stored = DefaultInputs(pair);
    for (QString& text : stored.texts) text = FromStored(text, presentation_.locale);
  }
  // Clearing a box, adding its first item and selecting a unit each send currentIndexChanged;
  // without the flag, InputsEdited would compare half-filled fields.
  filling_ = true;
  for (int i = 0; i < 2; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const QString label = FieldLabel(pair.fields[index]);
    labels_[i]->setText(WithMnemonic(label));
    fields_[i]->setAccessibleName(label);
    fields_[i]->setText(stored.texts[index]);
    QComboBox* box = unitBoxes_[i];
    box->clear();
    const app::StateOutput* output = OutputOfField(pair, i);
    const auto kind = output != nullptr ? library::KindOf(*output) : std::nullopt;
    if (kind) {
      for (const std::string_view name : library::UnitNames(*kind)) {
        box->addItem(FromView(library::UnitSymbol(*kind, name)), FromView(name));
      }
      // An empty stored unit selects the default unit system's unit for this kind.
      const QString unit = stored.units[index].isEmpty()
                               ? FromView(library::SystemUnit(library::kDefaultUnitSystem, *kind))
                               : stored.units[index];
      // A stored unit the box does not list gives -1 from findData, and max turns that into 0, the
      // first unit.
      box->setCurrentIndex(std::max(0, box->findData(unit)));
      box->setEnabled(true);
    } else {
      const QString symbol =
          output != nullptr ? FromView(library::LibraryUnit(*output)) : QString();
      box->addItem(symbol.isEmpty() ? tr("(no unit)") : symbol);
      // The disabled box is also the sign by which Request and ShownInputs know that there is no
      // unit to read.
      box->setEnabled(false);
    }
    box->setAccessibleName(label + tr(" unit"));
  }
  // Must be cleared before InputsEdited, which returns at once while it is set. The marks removed
  // next belong to the inputs shown before.
  filling_ = false;
  ClearMarks();
  InputsEdited();
}

StateRequest StateTab::Request() const {
  StateRequest request;
  request.pair = &Pair();
  for (int i = 0; i < 2; ++i) {
    auto& field = request.fields[static_cast<std::size_t>(i)];
    field.text = fields_[i]->text();
    field.unit = unitBoxes_[i]->isEnabled() ? unitBoxes_[i]->currentData().toString().toStdString()
                                            : std::string();
  }
  return request;
}

void StateTab::ComputeState(bool record) {
  const StateRequest request = Request();
  const StateOutcome outcome = Compute(request, presentation_.locale);
  // Marks of an earlier attempt go first, so that a field since corrected does not stay red.
  ClearMarks();
  if (const auto* problem = std::get_if<InputProblem>(&outcome)) {
    if (problem->field >= 0) {
      MarkField(problem->field, problem->message);
    } else {
      // A negative index means the two inputs are wrong only together, so both fields get the
      // reason.
      MarkField(0, problem->message);
      MarkField(1, problem->message);
    }
    QString text = problem->message;
    if (model_.State())
      text += tr(" \u2014 the state shown is the last one computed, not these inputs.");
    statusLabel_->setText(text);
    // The last good state stays in the table, greyed; without one there is nothing to mark.
    model_.SetStale(model_.State().has_value());
    emit StatusMessage(problem->message);
    return;
  }
  const auto& computed = std::get<ComputedState>(outcome);
  model_.SetState(computed.state);
  // Kept as typed, with the units chosen, so that InputsEdited can compare it with the fields
  // directly.
  shownRequest_ = request;
  StoreFields();
  phaseLabel_->setText(QString::fromStdString(PhaseAndRegion(computed.state)));
  statusLabel_->setText(QString());
  // Without record the state is shown but not announced through Computed.
  if (record) emit Computed(computed, PairName());
  emit StatusMessage(tr("Computed from %1").arg(PairText(Pair())));
}

void StateTab::MarkField(int field, const QString& reason) {
  QLineEdit* box = fields_[field];
  box->setStyleSheet(
      QStringLiteral("QLineEdit { background: #fbe4e4; border: 1px solid #c0392b; }"));
  box->setToolTip(reason);
  box->setAccessibleDescription(reason);
  box->setProperty("problem", true);
}

void StateTab::ClearMarks() {
  for (QLineEdit* box : fields_) {
    box->setStyleSheet(QString());
    box->setToolTip(QString());
    box->setAccessibleDescription(QString());
    box->setProperty("problem", false);
  }
}

// Once the inputs differ from those of the state shown, the state is marked
// as not theirs until they are computed.
void StateTab::InputsEdited() {
  if (filling_ || !model_.State()) return;
  // Compares the pair, the texts and the units, not the values: "1.0" typed over "1" counts as a
  // change, and restoring "1" matches again.
  const bool differs = !shownRequest_ || !(Request() == *shownRequest_);
  model_.SetStale(differs);
  // Only an empty status line is filled, so the reason of a failed computation is not overwritten.
  // The branch below removes this hint alone, recognised by its text, so the two strings must stay
  // the same.
  if (differs && statusLabel_->text().isEmpty()) {
    statusLabel_->setText(tr("The inputs have changed: Enter computes them."));
  } else if (!differs &&
             statusLabel_->text() == tr("The inputs have changed: Enter computes them.")) {
    statusLabel_->setText(QString());
  }
}

void StateTab::UseState(const WaterState& state) {
  const app::InputPairInfo& pair = Pair();
  for (int i = 0; i < 2; ++i) {
    const app::StateOutput* output = OutputOfField(pair, i);
    if (output == nullptr) continue;
    const auto value = output->read(state);
    // A quantity this state does not have leaves the field's text as it was.
    if (!value) continue;
    double shown = *value;
    if (const auto kind = library::KindOf(*output)) {
      shown = library::FromLibraryUnit(*kind, unitBoxes_[i]->currentData().toString().toStdString(),
                                       *value);
    }
    // Written with the shortest text of the double, not the digits chosen for display, and in the
    // locale in which ComputeState reads it back.
    fields_[i]->setText(Localised(library::Shortest(shown), presentation_.locale));
  }
  ComputeState();
}

QString StateTab::StatusText() const { return statusLabel_->text(); }
QString StateTab::PhaseText() const { return phaseLabel_->text(); }

QString StateTab::StateText() const {
  if (!model_.State()) return {};
  return StateAsText(*model_.State(), presentation_);
}

void StateTab::CopyState() {
  const QString text = StateText();
  // Without a state the clipboard keeps its content.
  if (text.isEmpty()) return;
  QApplication::clipboard()->setText(text);
  emit StatusMessage(tr("Copied the state"));
}

void StateTab::keyPressEvent(QKeyEvent* event) {
  // Return and the keypad's Enter both compute, whenever the focused child leaves the key to its
  // parent.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ComputeState();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vapomatic::workbench
