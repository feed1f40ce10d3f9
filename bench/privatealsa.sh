# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: the case of a machine without a sound
# server, where clips play on ALSA. ALSA reads the system's configuration and
# then one of its own whose default device is a null device behind the
# "plug" layer (it takes samples and drops them: this machine has no sound
# card), and PulseAudio clients do not start a server. Nothing of the user's
# own session is touched; the folder goes when the script exits.
alsa_dir="$(mktemp -d)"
trap 'rm -rf "$alsa_dir"' EXIT
cat >"$alsa_dir/asound.conf" <<'ALSA'
pcm.!default { type plug slave.pcm "null" }
ALSA
echo "autospawn = no" >"$alsa_dir/client.conf"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$alsa_dir/asound.conf"
export PULSE_CLIENTCONFIG="$alsa_dir/client.conf"
unset PULSE_SERVER
