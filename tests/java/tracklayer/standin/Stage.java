package tracklayer.standin;

import java.util.ArrayList;
import java.util.List;

// The stand-ins' shared state: what the phone looks like, and every call the
// game made on it, as text.
public final class Stage {
  private static final List<String> calls = new ArrayList<>();

  private Stage() {}

  public static void record(String call) { calls.add(call); }

  // The calls so far, one a line; forgets them.
  public static String take() {
    String taken = String.join("\n", calls);
    calls.clear();
    return taken;
  }

  // "phone": an activity with a vibrator; "no vibrator": the activity offers
  // none; "no activity": currentActivity is null; "motor null" and "busy":
  // vibrate throws a NullPointerException or an IllegalStateException.
  public static void set(String phone) {
    calls.clear();
    Vibrator.failure = phone;
    android.app.Activity.service = phone.equals("no vibrator") ? null : new Vibrator();
    Player.currentActivity = phone.equals("no activity") ? null : new android.app.Activity();
  }
}
