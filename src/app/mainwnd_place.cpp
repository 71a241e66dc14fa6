// Placing a charge at a point typed into a dialog.

#include "app/mainwnd.h"
#include "app/place_charge.h"
#include "base/i18n.h"

namespace {

enum Field { kX, kY, kQ };

PlaceChargeFields FieldsOf(const FormDialogRequest& form) {
    PlaceChargeFields fields;
    fields.x = form.fields[kX].text;
    fields.y = form.fields[kY].text;
    fields.q = form.fields[kQ].text;
    fields.unit = form.choice == 0 ? PlaceUnit::Grid : PlaceUnit::Pixels;
    return fields;
}

PlaceUnit UnitOf(int choice) { return choice == 0 ? PlaceUnit::Grid : PlaceUnit::Pixels; }

}  // namespace

void TMainWnd::CMPlaceCharge(RTMessage) {
    if (PlaceFields.q.empty()) {
        PlaceFields.x = "0";
        PlaceFields.y = "0";
        PlaceFields.q = std::to_string(NewQ);
    }
    FormDialogRequest form;
    form.caption = Tr("Wstaw ładunek w punkcie");
    form.fields = {
        {"x:", PlaceFields.x}, {"y:", PlaceFields.y}, {Tr("Ładunek (od -5 do 5):"), PlaceFields.q}};
    form.choice_label = Tr("Jednostki:");
    form.choices = {Tr("kratki siatki (co 0,02)"), Tr("piksele rysunku")};
    form.choice = PlaceFields.unit == PlaceUnit::Grid ? 0 : 1;
    form.check = [](const FormDialogRequest& f) { return CheckPlaceCharge(FieldsOf(f)).problems; };
    // A point already typed keeps its place when the units change.
    form.choice_changed = [](FormDialogRequest& f, int previous) {
        const PlaceUnit from = UnitOf(previous), to = UnitOf(f.choice);
        f.fields[kX].text = ConvertPlaceCoordinate(f.fields[kX].text, false, from, to);
        f.fields[kY].text = ConvertPlaceCoordinate(f.fields[kY].text, true, from, to);
    };
    if (!FormDialog(HWindow, form)) return;
    const PlaceChargeCheck check = CheckPlaceCharge(FieldsOf(form));
    if (!check.ok()) return;
    PlaceFields = FieldsOf(form);
    // One step of the history, as a click there with the charge tool: table limit and all.
    RecordCharge(check.x, check.y, check.q);
}
