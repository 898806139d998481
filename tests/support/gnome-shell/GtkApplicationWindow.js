// A GTK 4 application's window, for the GNOME end-to-end scripts: GTK tells
// the shell its application id, which a Qt window does not.
//   gjs GtkApplicationWindow.js APPLICATION_ID
imports.gi.versions.Gtk = '4.0';
const {Gtk} = imports.gi;

const application = new Gtk.Application({application_id: ARGV[0]});
application.connect('activate', () => new Gtk.ApplicationWindow({application, title: ARGV[0]}).present());
application.run([]);
