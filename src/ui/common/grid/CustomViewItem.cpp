/*
 * Turns saved spreadsheet views into menu items and back into one line of JSON held in a Plan.ini
 * attribute. LoadCustomViewsPrefs parses the text, and LoadCustomViews then puts the items into
 * the shared CustomViewsState and the submenu; SaveCustomViews writes that same list back.
 * Choosing an item records it as the selected view and has the worksheet update. The submenu
 * lookup must be set before a non-empty list is loaded.
 */
#include "ui/common/grid/CustomViewItem.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A stored value that should be text, as text: numbers and other values are converted, not refused.
QString asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Fifteen significant digits hide binary rounding noise, so 0.1 stays "0.1" and 2024 stays
        // "2024".
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Null, missing values, arrays and objects become empty text, so a view without a "Title"
    // still loads, with an empty caption.
    default:
        return QString();
    }
}

// One JSON string literal, escaped as the JSON writer escapes it.
QString jsonString(const QString& text)
{
    // The writer takes only whole arrays or objects, so the text is wrapped in a one-element array
    // and the outer brackets are cut off: ["Pay"] becomes "Pay" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Closing an item takes it out of the menu that holds it.
void closeItem(CustomViewItem& item)
{
    // An item in no menu is left alone. shared_from_this requires that a shared_ptr owns the item,
    // as it does for those made in fromStoredText.
    if (menu::MenuItem* parent = item.parent())
        parent->Remove(item.shared_from_this());
}

std::unique_ptr<CustomViewsState>& stateHolder()
{
    static std::unique_ptr<CustomViewsState> state = std::make_unique<CustomViewsState>();
    return state;
}

} // namespace

CustomViewItem::CustomViewItem()
{
    setCheckGroup(QStringLiteral("views"));
}

CustomViewItem::CustomViewItem(const QJsonObject& view)
    : CustomViewItem()
{
    setText(asText(view.value(QLatin1String("Title"))));
    const QJsonValue columns = view.value(QLatin1String("Columns"));
    // A missing "Columns" reads as undefined, which is no array either, so it is refused as well.
    if (!columns.isArray())
        throw UnsupportedFormatException(QStringLiteral("A saved view has no \"Columns\" list."));
    for (const QJsonValue& column : columns.toArray())
        Columns << asText(column);
}

QJsonObject CustomViewItem::asJSON() const
{
    QJsonObject view;
    view.insert(QLatin1String("Title"), Text());
    view.insert(QLatin1String("Columns"), QJsonArray::fromStringList(Columns));
    return view;
}

bool CustomViewItem::Event_Action()
{
    // Recorded even when no worksheet is open; in that case only the state changes.
    customViewsState().SelectedViewMenu = shared_from_this();
    if (qvGlobalFunctions::MainWindowHandle* worksheet = qvGlobalFunctions::theWorksheet2011)
        worksheet->UpdateSpreadsheetView(true, true);
    return false;
}

CustomViewsState& customViewsState()
{
    return *stateHolder();
}

void resetCustomViewsState()
{
    // Destroys the old state, so a reference obtained from customViewsState before this call must
    // not be used after it.
    stateHolder() = std::make_unique<CustomViewsState>();
}

namespace CustomViews {

QString toStoredText(const std::vector<CustomViewItemPtr>& items)
{
    // The text is put together by hand because QJsonObject sorts its keys, which would place
    // "Columns" before "Title".
    QStringList views;
    for (const CustomViewItemPtr& item : items) {
        QStringList columns;
        for (const QString& column : item->Columns)
            columns << jsonString(column);
        // Both values go into one arg call, which replaces in a single pass, so a "%2" inside a
        // title stays as the user wrote it.
        views << QStringLiteral("{\"Title\":%1,\"Columns\":[%2]}")
                     .arg(jsonString(item->Text()), columns.join(QLatin1Char(',')));
    }
    return QStringLiteral("{\"Items\":[%1]}").arg(views.join(QLatin1Char(',')));
}

std::vector<CustomViewItemPtr> fromStoredText(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw UnsupportedFormatException(
            QStringLiteral("The saved views are not JSON (%1 at %2).").arg(error.errorString()).arg(error.offset));
    const QJsonValue items = document.object().value(QLatin1String("Items"));
    // object() on a document that is not an object gives an empty one, so the lookup above is
    // harmless and this test catches both cases.
    if (!document.isObject() || !items.isArray())
        throw UnsupportedFormatException(QStringLiteral("The saved views have no \"Items\" list."));
    // One malformed view throws out of the loop, so the caller gets all the views or none.
    std::vector<CustomViewItemPtr> views;
    for (const QJsonValue& view : items.toArray()) {
        if (!view.isObject())
            throw UnsupportedFormatException(QStringLiteral("A saved view is not an object."));
        views.push_back(std::make_shared<CustomViewItem>(view.toObject()));
    }
    return views;
}

void LoadCustomViewsPrefs()
{
    if (!app().PlanIni) {
        platform::log(QStringLiteral("Custom views: Plan.ini is not loaded; no saved views."));
        return;
    }
    const QString text = app().PlanIni->Section(SectionName)->Attribute(KeyName)->Value.toString();
    // Nothing is stored, so the installed views and the menu stay as they are.
    if (text.trimmed().isEmpty())
        return;
    std::vector<CustomViewItemPtr> views;
    try {
        // Parsing is complete before anything is installed, so a failure here leaves the state and
        // the menu untouched.
        views = fromStoredText(text);
    } catch (const UnsupportedFormatException& error) {
        // The stored value stays as it is, so nothing the user saved is lost;
        // the program starts without the views.
        platform::log(QStringLiteral("Custom views could not be read: ") + error.message());
        platform::presenter().newMsgBox(QStringLiteral("Custom Spreadsheet Views"),
            QStringLiteral("Your saved custom spreadsheet views could not be read, so none are shown. "
                           "The program goes on without them."));
        return;
    }
    LoadCustomViews(std::move(views));
}

void LoadCustomViews(std::vector<CustomViewItemPtr> items)
{
    CustomViewsState& state = customViewsState();
    // The old items must leave the menu while the list still names them; the assignment below
    // drops that list.
    for (const CustomViewItemPtr& item : state.CustomViewItems)
        closeItem(*item);
    state.CustomViewItems = std::move(items);
    const menu::MenuItemPtr submenu = state.ViewCustonSpreadsheetViews ? state.ViewCustonSpreadsheetViews() : nullptr;
    for (std::size_t p = 0; p < state.CustomViewItems.size(); ++p) {
        const CustomViewItemPtr& item = state.CustomViewItems[p];
        // Later positions lose any shortcut from an earlier place, so no two views share one.
        item->setShortcut(p < 9 ? QStringLiteral("Cmd+%1").arg(p + 1) : QString());
        // Checked inside the loop, so an empty list loads even when there is no submenu.
        if (!submenu)
            throw NilObjectException(QStringLiteral("The \"Custom Spreadsheet Views\" menu was not found."));
        submenu->AddMenu(item);
    }
}

void SaveCustomViews()
{
    // Loading puts up with a missing Plan.ini, but saving raises, so the caller learns that the
    // views were not stored.
    if (!app().PlanIni)
        throw NilObjectException(QStringLiteral("Plan.ini is not loaded."));
    app().PlanIni->Section(SectionName)->Attribute(KeyName)->Value
        = Variant(toStoredText(customViewsState().CustomViewItems));
}

} // namespace CustomViews
