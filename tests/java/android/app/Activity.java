package android.app;

import tracklayer.standin.Stage;

// Stands in for the running activity: hands out the stand-in vibrator.
public class Activity {
  public static Object service;

  public Object getSystemService(String name) {
    Stage.record("getSystemService(" + name + ")");
    return name.equals("vibrator") ? service : null;
  }
}
