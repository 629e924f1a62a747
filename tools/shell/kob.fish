# kob for fish: runs kob and, when it was left with G on an entry (or with Enter, where
# KOB.CFG sets Enter to leave: by default it lists the file), changes the shell to that
# entry's directory. Copy it to ~/.config/fish/functions/kob.fish.
function kob --description 'find files with kob, and stay in the directory it leaves you in'
    set -l kob_cd_file (mktemp (string join '' (set -q TMPDIR; and echo $TMPDIR; or echo /tmp) /kob-cd.XXXXXX)); or return 1
    env KOB_CD_FILE=$kob_cd_file kob $argv
    set -l kob_status $status
    # kob writes the path with no line end: the whole file is the path, whatever bytes
    # it holds (a line feed in a directory's name too).
    set -l kob_target (string collect --no-trim-newlines < $kob_cd_file)
    rm -f -- $kob_cd_file
    if test -n "$kob_target"; and test -d "$kob_target"
        cd -- $kob_target
    end
    return $kob_status
end
