// The configuration dialog: a GTK 3 modal dialog laid out from the dialog
// description (resources/2003.dlg), driven by the program's
// ScreenSaverConfigureDialog (reached through its GtkProgram table) through
// the Dlg_* services.
#include "platform/gtk/module/gtk_module_local.h"

#include <errno.h>
#include <gdk/gdkkeysyms.h>
#include <glib-unix.h>

#include <csignal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gtk/dialog_template.h"
#include "platform/posix/stop_signals.h"
#include "resources/resource_ids.h"
#include "saver/dialog.h"

struct DialogWidgets;

struct ControlWidget {
  DialogWidgets* owner;
  const ControlTemplate* control;
  GtkWidget* widget;
  GtkWidget* noneOfGroup;  // radio buttons: the hidden member that is "none checked"
};

struct DialogWidgets {
  HWND window = nullptr;  // the host's record for the dialog
  GtkWidget* dialog = nullptr;
  std::vector<ControlWidget> controls;
  std::vector<GtkWidget*> hiddenRadios;  // one per radio group
  int muted = 0;                         // changes made through Dlg_* send no commands
  bool ended = false;
  int result = 0;
};

namespace {

ControlWidget* Find(HWND dialog, int id) {
  DialogWidgets* widgets = program->widgetsOf(dialog);
  if (!widgets) return nullptr;
  for (ControlWidget& c : widgets->controls)
    if (c.control->id == id) return &c;
  return nullptr;
}

// A button click is a command whose wParam is the control id (notification
// code 0), as the dialog procedure expects.
void OnClicked(GtkButton* button, gpointer data) {
  ControlWidget* c = static_cast<ControlWidget*>(data);
  DialogWidgets* d = c->owner;
  if (d->muted || d->ended) return;
  // GTK also "clicks" the radio button that a click turned off.
  if (c->control->kind == ControlKind::Radio && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) return;
  program->configureDialog(d->window, WM_COMMAND, static_cast<WPARAM>(c->control->id), 0);
}

// Escape and Enter do nothing here: the dialog procedure handles neither
// standard command, so only the buttons and the close box end the dialog.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  switch (event->keyval) {
    case GDK_KEY_Escape:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  DialogWidgets* d = static_cast<DialogWidgets*>(data);
  if (!d->ended) program->configureDialog(d->window, WM_CLOSE, 0, 0);
  return TRUE;  // the dialog is destroyed when the loop ends
}

DialogWidgets* openDialog = nullptr;  // the one dialog, for the stop signals

// SIGTERM, SIGINT and SIGHUP close the dialog as Cancel does (nothing is
// saved); the program then ends by the signal. A message box open over the
// dialog closes too, as it does in a saver run.
gboolean OnStopSignal(gpointer data) {
  *program->stopSignal = GPOINTER_TO_INT(data);
  DialogWidgets* d = openDialog;
  if (d && !d->ended) program->configureDialog(d->window, WM_COMMAND, IDC_CANCEL, 0);
  return G_SOURCE_CONTINUE;
}

void OnDestroy(GtkWidget*, gpointer data) {
  DialogWidgets* d = static_cast<DialogWidgets*>(data);
  d->dialog = nullptr;
  d->ended = true;
}

GtkWidget* PictureOf(int bitmapId) {
  HostBitmap* bitmap = program->loadBitmap(bitmapId);
  if (!bitmap) return nullptr;
  HDC memory = program->createMemory();
  program->selectBitmap(memory, bitmap);
  int width = 0, height = 0;
  program->getBitmapSize(memory, &width, &height);
  GtkWidget* image = nullptr;
  if (width > 0 && height > 0) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t colour = program->getPixel(memory, x, y);
        guchar* p = pixels + y * stride + x * 3;
        p[0] = colour & 0xff;
        p[1] = (colour >> 8) & 0xff;
        p[2] = (colour >> 16) & 0xff;
      }
    }
    image = gtk_image_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
  }
  program->deleteMemory(memory);
  program->deleteBitmap(bitmap);
  return image;
}

void SetTicks(GtkScale* scale, const ControlTemplate& control) {
  gtk_scale_clear_marks(scale);
  if (!control.ticksTop) return;
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(scale));
  int lower = static_cast<int>(gtk_adjustment_get_lower(adjustment));
  int upper = static_cast<int>(gtk_adjustment_get_upper(adjustment));
  if (upper - lower > 100) return;  // a tick per position would be a smear
  for (int v = lower; v <= upper; ++v) gtk_scale_add_mark(scale, v, GTK_POS_TOP, nullptr);
}

GtkWidget* MakeWidget(DialogWidgets* d, const ControlTemplate& control, GtkWidget** noneOfGroup) {
  const char* text = control.text.c_str();
  *noneOfGroup = nullptr;
  switch (control.kind) {
    case ControlKind::Radio: {
      // Every group has a hidden member, so that "no button checked" exists
      // as it does in the dialog's original platform.
      GtkWidget* none = nullptr;
      for (ControlWidget& existing : d->controls)
        if (existing.control->kind == ControlKind::Radio && existing.control->radioGroup == control.radioGroup &&
            !control.radioGroup.empty())
          none = existing.noneOfGroup;
      if (!none) {
        none = gtk_radio_button_new(nullptr);
        g_object_ref_sink(none);
        d->hiddenRadios.push_back(none);
      }
      *noneOfGroup = none;
      return gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(none), text);
    }
    case ControlKind::Check:
      return gtk_check_button_new_with_label(text);
    case ControlKind::Push:
      return gtk_button_new_with_label(text);
    case ControlKind::Group:
      return gtk_frame_new(text);
    case ControlKind::Label: {
      GtkWidget* label = gtk_label_new(text);
      gtk_label_set_xalign(GTK_LABEL(label), 0);
      gtk_label_set_yalign(GTK_LABEL(label), 0);
      return label;
    }
    case ControlKind::Picture: {
      GtkWidget* image = PictureOf(std::atoi(text));
      if (image) {
        gtk_widget_set_halign(image, GTK_ALIGN_START);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
      }
      return image;
    }
    case ControlKind::Trackbar: {
      // The platform's trackbar starts at 0..100, position 0.
      GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 100, 1, 2, 0);
      GtkWidget* scale = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
      // The position is shown beside the slider, so the user sees the value chosen.
      gtk_scale_set_draw_value(GTK_SCALE(scale), TRUE);
      gtk_scale_set_value_pos(GTK_SCALE(scale), GTK_POS_RIGHT);
      gtk_scale_set_digits(GTK_SCALE(scale), 0);
      gtk_range_set_round_digits(GTK_RANGE(scale), 0);
      SetTicks(GTK_SCALE(scale), control);
      return scale;
    }
  }
  return nullptr;
}

// Dialog units to pixels: a quarter of the font's average character width
// and an eighth of its height, as the layout was drawn, then widened until
// every control's natural size fits its rectangle (GTK's controls are larger
// than those the layout was drawn for).
void UnitScale(DialogWidgets* d, double* sx, double* sy) {
  PangoContext* pango = gtk_widget_get_pango_context(d->dialog);
  PangoFontMetrics* metrics = pango_context_get_metrics(pango, nullptr, nullptr);
  double charWidth = pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE);
  double charHeight = (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                      double(PANGO_SCALE);
  pango_font_metrics_unref(metrics);
  *sx = charWidth / 4;
  *sy = charHeight / 8;
  for (const ControlWidget& c : d->controls) {
    if (!c.widget || c.control->kind == ControlKind::Picture) continue;
    GtkRequisition natural;
    gtk_widget_get_preferred_size(c.widget, nullptr, &natural);
    const DialogRect& r = c.control->rect;
    if (c.control->kind != ControlKind::Trackbar && natural.width / double(r.width) > *sx)
      *sx = natural.width / double(r.width);
    if (c.control->kind != ControlKind::Group && natural.height / double(r.height) > *sy)
      *sy = natural.height / double(r.height);
  }
}

int Px(int units, double scale) { return static_cast<int>(std::lround(units * scale)); }

void Build(DialogWidgets* d, const DialogTemplate& description) {
  d->dialog = gtk_dialog_new();
  GtkWindow* window = GTK_WINDOW(d->dialog);
  gtk_window_set_title(window, description.caption.c_str());
  gtk_window_set_resizable(window, FALSE);
  auto styled = [&](const char* flag) {
    for (const std::string& s : description.style)
      if (s == flag) return true;
    return false;
  };
  gtk_window_set_modal(window, styled("modal"));
  if (styled("centered")) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // System-modal dialogs stay above other programs' windows.
  gtk_window_set_keep_above(window, styled("system-modal"));
  gtk_window_set_deletable(window, styled("system-menu"));  // the close box
  g_signal_connect(d->dialog, "key-press-event", G_CALLBACK(OnKeyPress), d);
  g_signal_connect(d->dialog, "delete-event", G_CALLBACK(OnDelete), d);
  g_signal_connect(d->dialog, "destroy", G_CALLBACK(OnDestroy), d);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(d->dialog))), fixed);

  d->controls.reserve(description.controls.size());
  for (const ControlTemplate& control : description.controls) {
    ControlWidget c = {d, &control, nullptr, nullptr};
    c.widget = MakeWidget(d, control, &c.noneOfGroup);
    if (c.widget) gtk_widget_show(c.widget);  // hidden widgets measure 0 x 0
    d->controls.push_back(c);
  }
  // Group boxes go underneath: they are frames around the controls, which
  // the fixed container draws later and so on top.
  for (int pass = 0; pass < 2; ++pass)
    for (ControlWidget& c : d->controls)
      if (c.widget && (c.control->kind == ControlKind::Group) == (pass == 0))
        gtk_fixed_put(GTK_FIXED(fixed), c.widget, 0, 0);

  double sx = 1, sy = 1;
  UnitScale(d, &sx, &sy);
  for (ControlWidget& c : d->controls) {
    if (!c.widget) continue;
    const DialogRect& r = c.control->rect;
    gtk_fixed_move(GTK_FIXED(fixed), c.widget, Px(r.x, sx), Px(r.y, sy));
    // A picture keeps its bitmap's size, as a static bitmap control does.
    if (c.control->kind != ControlKind::Picture)
      gtk_widget_set_size_request(c.widget, Px(r.width, sx), Px(r.height, sy));
    ControlKind kind = c.control->kind;
    if (kind == ControlKind::Radio || kind == ControlKind::Check || kind == ControlKind::Push)
      g_signal_connect(c.widget, "clicked", G_CALLBACK(OnClicked), &c);
  }
  gtk_widget_set_size_request(fixed, Px(description.width, sx), Px(description.height, sy));
}

}  // namespace

GtkWindow* Gtk_DialogWindow(HWND window) {
  DialogWidgets* widgets = program->widgetsOf(window);
  return widgets && widgets->dialog ? GTK_WINDOW(widgets->dialog) : nullptr;
}

int Gtk_RunDialog() {
  const ResourceData* data = program->findResource(IDD_CONFIG, ResourceKind::Dialog);
  DialogTemplate description;
  std::string error = "missing from this build";
  if (!data || !ParseDialogTemplate(reinterpret_cast<const char*>(data->data), data->size, &description, &error)) {
    std::fprintf(stderr, "%s: the dialog description %d is broken: %s\n", program_invocation_short_name,
                 int(IDD_CONFIG), error.c_str());
    return 1;
  }
  if (!Gtk_Start(false)) {
    std::fprintf(stderr, "%s: cannot open a display for the settings dialog; %s\n", program_invocation_short_name,
                 program->displayAdvice);
    return 2;
  }
  if (!program->registerDialogClasses(nullptr)) return 0;

  DialogWidgets widgets;
  HWND window = program->dialogWindow(&widgets);
  widgets.window = window;
  Build(&widgets, description);

  openDialog = &widgets;
  guint signalSources[std::size(kStopSignals)] = {};
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    if (!program->signalIgnored(kStopSignals[i]))
      signalSources[i] = g_unix_signal_add(kStopSignals[i], OnStopSignal, GINT_TO_POINTER(kStopSignals[i]));

  program->configureDialog(window, WM_INITDIALOG, 0, 0);
  if (!widgets.ended) {
    gtk_widget_show_all(widgets.dialog);
    while (!widgets.ended) gtk_main_iteration();
  }
  if (widgets.dialog) gtk_widget_destroy(widgets.dialog);
  for (GtkWidget* hidden : widgets.hiddenRadios) g_object_unref(hidden);
  while (gtk_events_pending()) gtk_main_iteration();
  for (guint source : signalSources)
    if (source) g_source_remove(source);
  openDialog = nullptr;
  if (*program->stopSignal) program->endBySignal(*program->stopSignal);
  return 0;
}

// ---- host.h's dialog controls, through the program's Dlg_* (platform/gtk/dialog.cpp)

void Gtk_CheckButton(HWND dialog, int id, bool checked) {
  ControlWidget* c = Find(dialog, id);
  if (!c || !GTK_IS_TOGGLE_BUTTON(c->widget)) return;
  GtkToggleButton* button = GTK_TOGGLE_BUTTON(c->widget);
  ++c->owner->muted;
  if (checked)
    gtk_toggle_button_set_active(button, TRUE);
  else if (c->noneOfGroup && gtk_toggle_button_get_active(button))
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->noneOfGroup), TRUE);
  else
    gtk_toggle_button_set_active(button, FALSE);
  --c->owner->muted;
}

bool Gtk_IsButtonChecked(HWND dialog, int id) {
  ControlWidget* c = Find(dialog, id);
  return c && GTK_IS_TOGGLE_BUTTON(c->widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget));
}

namespace {

GtkRange* TrackbarOf(HWND dialog, int id, ControlWidget** control) {
  ControlWidget* c = Find(dialog, id);
  if (!c || c->control->kind != ControlKind::Trackbar || !c->widget) return nullptr;
  *control = c;
  return GTK_RANGE(c->widget);
}

void SetRange(ControlWidget* c, GtkRange* range, double lower, double upper) {
  ++c->owner->muted;
  gtk_range_set_range(range, lower, upper);  // also clamps the position
  SetTicks(GTK_SCALE(range), *c->control);
  --c->owner->muted;
}

}  // namespace

void Gtk_TrackbarSetRangeMin(HWND dialog, int id, int minimum) {
  ControlWidget* c = nullptr;
  GtkRange* range = TrackbarOf(dialog, id, &c);
  if (!range) return;
  double upper = gtk_adjustment_get_upper(gtk_range_get_adjustment(range));
  SetRange(c, range, minimum, upper < minimum ? minimum : upper);
}

void Gtk_TrackbarSetRangeMax(HWND dialog, int id, int maximum) {
  ControlWidget* c = nullptr;
  GtkRange* range = TrackbarOf(dialog, id, &c);
  if (!range) return;
  double lower = gtk_adjustment_get_lower(gtk_range_get_adjustment(range));
  SetRange(c, range, lower > maximum ? maximum : lower, maximum);
}

void Gtk_TrackbarSetPos(HWND dialog, int id, int position) {
  ControlWidget* c = nullptr;
  GtkRange* range = TrackbarOf(dialog, id, &c);
  if (!range) return;
  ++c->owner->muted;
  gtk_range_set_value(range, position);  // clamped into the range
  --c->owner->muted;
}

int Gtk_TrackbarGetPos(HWND dialog, int id) {
  ControlWidget* c = nullptr;
  GtkRange* range = TrackbarOf(dialog, id, &c);
  return range ? static_cast<int>(std::lround(gtk_range_get_value(range))) : 0;
}

void Gtk_End(HWND dialog, int result) {
  DialogWidgets* widgets = program->widgetsOf(dialog);
  if (!widgets) return;
  widgets->ended = true;
  widgets->result = result;
}
