#include "calc/inputs/EntryModeSwitch.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/inputs/OpenPlan.h"
#include "data/qvGlobals.h"
#include "platform/Seams.h"
#include "ui/worksheet/frmWorksheet2011.h"

// The Settings menu's commands on the plan: the four dollar-or-percent entry
// modes, the early-distribution options and the required minimum
// distributions. Each keeps the menu's mark, the plan's `Setting` and the
// fields in step and ends with a new projection.

namespace qv = qvGlobalFunctions;
using calc::inputs::EntryPair;

namespace {

// A person without job income has nothing to convert with: asked before
// anything changes, so that "No" leaves the plan as it was.
bool switchWithoutPayConfirmed()
{
    return platform::presenter().ask(QStringLiteral("No Job Income"),
               QStringLiteral("A person without job income has contributions or a company match that are converted "
                              "with the job income, so they would become 0 in the new unit.\n\nSwitch anyway?"),
               { platform::Answer::Yes, platform::Answer::No },
               platform::Answer::No)
        == platform::Answer::Yes;
}

} // namespace

void frmWorksheet2011::takeFocusOffControls()
{
    if (auto* field = dynamic_cast<::EntryField*>(focusWidget()))
        field->leaveField();
    QWidget* focused = focusWidget();
    if (focused && focused != this)
        focused->clearFocus();
}

bool frmWorksheet2011::switchEntryMode(EntryPair pair, bool toDollars)
{
    const calc::inputs::EntryModeRow& row = calc::inputs::entryModeRow(pair);
    const menu::MenuItemPtr dollar = menu::itemNamed(m_menuBar, QLatin1String(row.dollarItem));
    const menu::MenuItemPtr percent = menu::itemNamed(m_menuBar, QLatin1String(row.percentItem));
    // The dollar item's mark is the mode the projection reads.
    if (dollar->Checked() == toDollars)
        return true;
    // A pending entry is stored in the unit it was typed in, and the
    // conversion starts from it; no field holds the focus while it is set.
    takeFocusOffControls();
    const auto entered = [this](const QString& field) { return control<::EntryField>(field)->numericValue(); };
    // What the already-retired mode keeps for a person follows the switch as
    // every other amount does: the person is taken out of the mode, the
    // amounts and the investment rows convert at the pay the person had
    // before it, and the mode then keeps the converted amounts. The person's
    // fields show 0 under "N/A" again.
    const calc::inputs::KeptByMode kept = { m_retiredValues.holds(qv::gClient), m_retiredValues.holds(qv::gSpouse) };
    mainRec& plan = calc::inputs::planAggregate();
    bool loses = false;
    calc::inputs::outsideRetiredMode(*this, plan,
        [&] { loses = calc::inputs::switchLosesAmountsForWantOfPay(pair, toDollars, entered, kept); });
    if (loses && !switchWithoutPayConfirmed())
        return true;

    dollar->setChecked(toDollars);
    percent->setChecked(!toDollars);
    calc::inputs::outsideRetiredMode(*this, plan, [&] {
        const std::vector<calc::inputs::FieldText> texts
            = calc::inputs::switchEntryMode(pair, toDollars, entered, kept);
        for (const calc::inputs::FieldText& shown : texts)
            control<::dualTextField>(shown.field)->SetDollars(toDollars);
        for (const calc::inputs::FieldText& shown : texts)
            control<::dualTextField>(shown.field)->SetValue(shown.text);
    });

    // The field of the page shown takes the focus, unless "N/A" covers it.
    // A single plan's tab 1 is "Other Assumptions": the spouse's field is not
    // on it, so none does.
    const int tab = tTabStrip()->value();
    const char* first = row.amounts.front().field;
    const int person = tab == 0 ? 0 : 1;
    if ((tab == 0 || (tab == 1 && qv::gSpouse)) && !kept[static_cast<std::size_t>(person)])
        control<::EntryField>(calc::inputs::personField(first, person))->setFocus();
    CalcFuture();
    setContentsChanged(true);
    return true;
}

bool frmWorksheet2011::chooseEarlyDistributions(const char* item, std::int64_t value)
{
    const QString own = QLatin1String(item);
    if (menu::itemNamed(m_menuBar, own)->Checked())
        return true;
    for (const char* name : { "menEnableEarlyDistNoPenalty", "menDisableEarlyDist", "menEnableEarlyDist" })
        menu::itemNamed(m_menuBar, QLatin1String(name))->setChecked(own == QLatin1String(name));
    calc::inputs::planSettings().SetColumn(QStringLiteral("DisableEarlyDist"), Variant(value));
    CalcFuture();
    setContentsChanged(true);
    return true;
}

bool frmWorksheet2011::_menContribDollar_Action()
{
    return switchEntryMode(EntryPair::TaxDeferred, true);
}

bool frmWorksheet2011::_menContribPercent_Action()
{
    return switchEntryMode(EntryPair::TaxDeferred, false);
}

bool frmWorksheet2011::_menMatchDollar_Action()
{
    return switchEntryMode(EntryPair::Match, true);
}

bool frmWorksheet2011::_menMatchPercent_Action()
{
    return switchEntryMode(EntryPair::Match, false);
}

bool frmWorksheet2011::_menTaxDollar_Action()
{
    return switchEntryMode(EntryPair::Taxable, true);
}

bool frmWorksheet2011::_menTaxPercent_Action()
{
    return switchEntryMode(EntryPair::Taxable, false);
}

bool frmWorksheet2011::_menTaxFreeDollar_Action()
{
    return switchEntryMode(EntryPair::TaxFree, true);
}

bool frmWorksheet2011::_menTaxFreePercent_Action()
{
    return switchEntryMode(EntryPair::TaxFree, false);
}

bool frmWorksheet2011::_menDisableEarlyDist_Action()
{
    return chooseEarlyDistributions("menDisableEarlyDist", 1);
}

bool frmWorksheet2011::_menEnableEarlyDist_Action()
{
    return chooseEarlyDistributions("menEnableEarlyDist", 0);
}

bool frmWorksheet2011::_menEnableEarlyDistNoPenalty_Action()
{
    return chooseEarlyDistributions("menEnableEarlyDistNoPenalty", 2);
}

bool frmWorksheet2011::_menEnableRMDs_Action()
{
    const menu::MenuItemPtr item = menu::itemNamed(m_menuBar, QStringLiteral("menEnableRMDs"));
    item->setChecked(!item->Checked());
    calc::inputs::planSettings().SetColumn(QStringLiteral("EnableRMDs"), Variant(item->Checked()));
    CalcFuture();
    setContentsChanged(true);
    return true;
}
