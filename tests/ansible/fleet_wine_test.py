#!/usr/bin/env python3
"""The keldprep role on a simulated fleet: stand-in Oracle servers, each a
provisioned Wine prefix, as inventory hosts with a local connection
(keldprep_launcher: wine), driven by contrib/ansible/site.yml.

  srv92           9.2 that needs everything: check lists the work, the run
                  prepares it (changed)
  srv817          8.1.7 already prepared: unchanged either way (ok)
  srv804          8.0.4 that needs everything, the release set per host
  srv817_locked   8.1.7 whose control file copy target is immutable: the run
                  converts the character set, then stops (failed, exit 4)
  srv92_refused   9.2 prepared, fault knob sysdba_refused: the logon is
                  refused before anything is touched (failed, exit 1)

Then a mistake in a host's inventory (exit 2), --restore on the server that
stopped after a change, ansible-lint and ansible-playbook --syntax-check.
The SYS password comes from an ansible-vault encrypted variable and must show
nowhere: not in Ansible's output (--diff included), the reports, the log files.

Usage: fleet_wine_test.py KELDPREPC_EXE STANDIN_SERVICE_EXE ARTIFACT_DIR
Environment: WINEPREFIX (the run's template prefix, kept alive by
tests/wine/prefix.sh), STANDIN_OCI_DLL, WINEDEBUG, WINEDLLOVERRIDES.
"""

import csv
import difflib
import hashlib
import html.parser
import json
import os
import shutil
import socket
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# Checks that need keldprepc interfaces still to come. While a feature is False
# its checks are run and reported, but do not fail the test; set it to True
# once the change has landed in keldprepc and they count.
LANDED = {
    # exit 4 for a stop after a change; serverChanged, instanceStatus and
    # lastError in the JSON summary (the console issue, #21)
    'stop-after-change': True,
    # keldprepc --restore (the restore issue, #22)
    'restore': True,
}

PASSWORD = 'change_on_install'
ROOT = Path(__file__).resolve().parents[2]
CONTRIB = ROOT / 'contrib' / 'ansible'
SCENARIOS = ROOT / 'testbed' / 'scenarios'
WITH_PREFIX = ROOT / 'tests' / 'wine' / 'with_provisioned_prefix.sh'
RUN_TASK = "keldprep : Run keldprepc.exe under Wine in the host's prefix"
FAIL_TASK = 'keldprep : Fail when keldprepc did not leave the server ready'
NEEDS_EVERYTHING_WORK = [
    'NLS_LANG', 'character set', 'control file in the backup directory',
    'member of every redo log group in the backup directory', 'ARCHIVELOG mode',
    'automatic archiving', 'archive destination',
]

failures = []
waiting = []


def check(condition, what, awaiting=None):
    """One assertion; awaiting names a feature of LANDED the check waits for."""
    if condition:
        if awaiting and not LANDED[awaiting]:
            print(f'  already holds, though waiting for {awaiting}: {what}')
        return True
    if awaiting and not LANDED[awaiting]:
        waiting.append(f'[{awaiting}] {what}')
        print(f'  WAITING for {awaiting}: {what}')
        return False
    failures.append(what)
    print(f'  FAIL: {what}')
    return False


class Fleet:
    """Provisioned prefixes held open while the test runs: each holder is
    with_provisioned_prefix.sh running a command that waits for its standard
    input to close, so the prefixes go away when the test ends, however."""

    def __init__(self, scratch, artifacts, service):
        self.scratch = scratch
        self.artifacts = artifacts
        self.service = service
        self.holders = {}
        self.prefixes = {}

    def provision(self, host, scenario):
        ready = self.scratch / f'{host}.prefix'
        log = open(self.artifacts / f'{host}-provision.log', 'w')
        self.holders[host] = (subprocess.Popen(
            ['bash', str(WITH_PREFIX), str(scenario), self.service, '--', 'bash', '-c',
             'echo "$WINEPREFIX" >"$1.part" && mv "$1.part" "$1" && { read -r _ || true; }', 'hold',
             str(ready)],
            stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT), ready, log)

    def wait_ready(self):
        for host, (process, ready, _) in self.holders.items():
            while not ready.exists():
                if process.poll() is not None:
                    log = (self.artifacts / f'{host}-provision.log').read_text()
                    raise SystemExit(f'provisioning {host} failed:\n{log}')
                time.sleep(0.2)
            self.prefixes[host] = Path(ready.read_text().strip())

    def release(self):
        for host, (process, _, log) in self.holders.items():
            if process.stdin and not process.stdin.closed:
                process.stdin.close()
        for host, (process, _, log) in self.holders.items():
            status = process.wait()
            log.close()
            check(status == 0, f'{host}: its prefix was cleaned up (exit {status})')


def name_this_machine(prefix):
    """The servers' aliases must name this machine, known only now."""
    host = socket.gethostname()
    for path in (prefix / 'drive_c').rglob('*'):
        if path.name.lower() == 'tnsnames.ora' and path.parent.name.lower() == 'admin':
            text = path.read_bytes()
            start = 0
            out = b''
            while True:
                at = text.find(b'(HOST = ', start)
                if at < 0:
                    break
                end = text.index(b')', at)
                out += text[start:at] + b'(HOST = ' + host.encode() + b')'
                start = end + 1
            path.write_bytes(out + text[start:])


def wine_env(prefix):
    env = dict(os.environ)
    env['WINEPREFIX'] = str(prefix)
    return env


def snapshot(prefix):
    """Everything a run may touch: drive C: but Wine's folders and the working
    folder (in the state file, the number the next logon takes is left out),
    the Oracle and tool keys of the registry."""
    drive_c = prefix / 'drive_c'
    lines = []
    for folder, dirs, files in os.walk(drive_c):
        relative = os.path.relpath(folder, drive_c)
        if relative == '.':
            dirs[:] = [d for d in dirs
                       if d.lower() not in ('windows', 'users', 'programdata', 'keldprep')]
        dirs.sort()
        lines.append('folder ' + relative)
        for name in sorted(files):
            data = (Path(folder) / name).read_bytes()
            if name.endswith('.state'):
                data = b'\n'.join(line for line in data.split(b'\n')
                                  if not line.startswith(b'next_session='))
            lines.append(hashlib.sha256(data).hexdigest() + ' ' + os.path.join(relative, name))
    for key in ('HKEY_LOCAL_MACHINE\\SOFTWARE\\ORACLE', 'HKEY_LOCAL_MACHINE\\SOFTWARE\\KELDPREP'):
        query = subprocess.run(['wine', 'reg', 'query', key, '/s'], env=wine_env(prefix),
                               capture_output=True, text=True, errors='replace')
        lines += [line.rstrip('\r') for line in query.stdout.splitlines()]
    return lines


def same_snapshot(before, after, what, artifacts):
    """Checks two snapshots are equal; the difference goes to a file."""
    if before == after:
        return check(True, what)
    diff = list(difflib.unified_diff(before, after, 'before', 'after', lineterm=''))
    name = ''.join(c if c.isalnum() else '-' for c in what) + '.diff'
    (artifacts / name).write_text('\n'.join(diff) + '\n')
    return check(False, what + ':\n    ' + '\n    '.join(diff[2:22]))


def snapshots(fleet, hosts):
    with ThreadPoolExecutor(max_workers=len(hosts)) as pool:
        return dict(zip(hosts, pool.map(lambda h: snapshot(fleet.prefixes[h]), hosts)))


def instance_state(prefix):
    state = next(p for p in (prefix / 'drive_c').rglob('standin_ORCL.state'))
    values = {}
    for line in state.read_text(errors='replace').splitlines():
        key, _, value = line.partition('=')
        values.setdefault(key, value)
    return values


def work_dir(prefix):
    return prefix / 'drive_c' / 'KELDPREP'


class Playbook:
    def __init__(self, scratch, artifacts, inventory, vault_password_file):
        self.scratch = scratch
        self.artifacts = artifacts
        self.inventory = inventory
        self.vault_password_file = vault_password_file

    def env(self, callback='json'):
        env = dict(os.environ)
        env.update({
            'ANSIBLE_CONFIG': str(CONTRIB / 'ansible.cfg'),
            'ANSIBLE_STDOUT_CALLBACK': callback,
            'ANSIBLE_LOCAL_TEMP': str(self.scratch / 'ansible-local'),
            'ANSIBLE_REMOTE_TEMP': str(self.scratch / 'ansible-remote'),
            'ANSIBLE_NOCOLOR': '1',
        })
        return env

    def run(self, label, *arguments):
        """ansible-playbook site.yml; returns its exit code and its JSON output."""
        command = ['ansible-playbook', '-i', str(self.inventory),
                   '--vault-password-file', str(self.vault_password_file), '--diff',
                   'site.yml', '-e', f'keldprep_report_dir={self.artifacts / label}',
                   *arguments]
        print(f'== {label}: {" ".join(command)}')
        done = subprocess.run(command, cwd=CONTRIB, env=self.env(), capture_output=True,
                              text=True)
        (self.artifacts / f'{label}.json').write_text(done.stdout)
        (self.artifacts / f'{label}.stderr').write_text(done.stderr)
        try:
            output = json.loads(done.stdout)
        except ValueError:
            raise SystemExit(f'{label}: no JSON from ansible-playbook (exit {done.returncode}):\n'
                             f'{done.stdout[-3000:]}\n{done.stderr[-3000:]}')
        return done.returncode, output


def task_results(output, task_name):
    results = {}
    for play in output['plays']:
        for task in play['tasks']:
            if task['task']['name'] == task_name:
                results.update(task['hosts'])
    return results


def read_report(folder):
    csv_path = folder / 'keldprep-fleet.csv'
    if not check(csv_path.exists() and (folder / 'keldprep-fleet.html').exists(),
                 f'the fleet report is in {folder}'):
        return {}, ''
    raw = csv_path.read_bytes()
    check(raw.startswith(b'\xef\xbb\xbf'), f'{csv_path.name} begins with a UTF-8 byte order mark')
    text = raw.decode('utf-8-sig')
    rows = {row['host']: row for row in csv.DictReader(text.splitlines(keepends=True))}
    page = (folder / 'keldprep-fleet.html').read_text(encoding='utf-8')
    return rows, page


class HostRows(html.parser.HTMLParser):
    """The cells' text of every table row that stands for a host."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None
        self.refs = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == 'tr' and attributes.get('class') == 'host':
            self.rows.append([])
        elif tag == 'td' and self.rows:
            self.cell = ''
        for name in ('src', 'href'):
            if name in attributes:
                self.refs.append(f'{tag} {name}={attributes[name]}')
        if tag in ('link', 'script', 'img', 'iframe', 'object'):
            self.refs.append(tag)

    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.rows[-1].append(' '.join(self.cell.split()))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def check_page(page, rows, label):
    parser = HostRows()
    parser.feed(page)
    check(not parser.refs and 'url(' not in page and '@import' not in page,
          f'{label}: the HTML page is self-contained (found {parser.refs})')
    by_host = {cells[0]: cells for cells in parser.rows if cells}
    check(sorted(by_host) == sorted(rows),
          f'{label}: the HTML page has one row a host: {sorted(by_host)}')
    for host, row in rows.items():
        cells = by_host.get(host, [])
        check(row['outcome'] in cells and row['release'] in cells,
              f'{label}: the HTML row of {host} shows its release and outcome: {cells}')
        if row['last error']:
            check(' '.join(row['last error'].split()) in cells,
                  f'{label}: the HTML row of {host} shows its last error')


def check_password_hidden(paths, label):
    for path in paths:
        if path.is_file() and PASSWORD.encode() in path.read_bytes():
            check(False, f'{label}: the password is in {path}')


def setting(row, name, column):
    return row.get(f'{name}: {column}', '<no column>')


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    keldprepc = Path(sys.argv[1]).resolve()
    service = str(Path(sys.argv[2]).resolve())
    artifacts = Path(sys.argv[3]).resolve()
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    scratch = artifacts / 'scratch'
    scratch.mkdir()

    # --- The fleet --------------------------------------------------------------
    refused = scratch / 'ora92_prepared_sysdba_refused'
    shutil.copytree(SCENARIOS / 'ora92_prepared', refused)
    with open(refused / 'instance', 'a') as instance:
        instance.write('fault=sysdba_refused\n')
    servers = {
        'srv92': (SCENARIOS / 'ora92_needs_everything', {}),
        'srv817': (SCENARIOS / 'ora817_prepared', {}),
        'srv804': (SCENARIOS / 'ora804_needs_everything', {'keldprep_release': '8.0.4'}),
        'srv817_locked': (SCENARIOS / 'ora817_copy_target_locked', {}),
        'srv92_refused': (refused, {}),
    }
    fleet = Fleet(scratch, artifacts, service)
    try:
        for host, (scenario, _) in servers.items():
            fleet.provision(host, scenario)
        fleet.wait_ready()
        for host, prefix in fleet.prefixes.items():
            name_this_machine(prefix)
            (prefix / 'drive_c' / 'BACKUP').mkdir(exist_ok=True)
        run_fleet(fleet, servers, keldprepc, scratch, artifacts)
    finally:
        fleet.release()
    lint()

    print()
    for line in waiting:
        print(f'waiting for a keldprepc change: {line}')
    if failures:
        print(f'{len(failures)} failure(s):')
        for line in failures:
            print(f'  {line}')
        return 1
    print('PASS')
    return 0


def write_inventory(fleet, servers, keldprepc, scratch):
    inventory_dir = scratch / 'inventory'
    group_vars = inventory_dir / 'group_vars' / 'keldprep_servers'
    group_vars.mkdir(parents=True)
    # The example's own group variables: the password from the vault.
    shutil.copy(CONTRIB / 'inventory' / 'group_vars' / 'keldprep_servers' / 'vars.yml',
                group_vars / 'vars.yml')
    vault_password_file = scratch / 'vault-password'
    vault_password_file.write_text('fleet test vault\n')
    encrypted = subprocess.run(
        ['ansible-vault', 'encrypt_string', '--vault-password-file', str(vault_password_file),
         '--name', 'vault_keldprep_sys_password', PASSWORD],
        capture_output=True, text=True, check=True).stdout
    (group_vars / 'vault.yml').write_text('---\n' + encrypted)
    hosts = {}
    for host, (_, variables) in servers.items():
        hosts[host] = dict(variables, keldprep_wine_prefix=str(fleet.prefixes[host]))
    inventory = {'keldprep_servers': {
        'vars': {
            'ansible_connection': 'local',
            'ansible_python_interpreter': '{{ ansible_playbook_python }}',
            'keldprep_launcher': 'wine',
            'keldprep_exe': str(keldprepc),
            'keldprep_backup_dir': 'C:\\BACKUP',
        },
        'hosts': hosts,
    }}
    path = inventory_dir / 'fleet.yml'
    path.write_text(json.dumps(inventory, indent=2))
    return path, vault_password_file


def run_fleet(fleet, servers, keldprepc, scratch, artifacts):
    inventory, vault_password_file = write_inventory(fleet, servers, keldprepc, scratch)
    playbook = Playbook(scratch, artifacts, inventory, vault_password_file)
    hosts = list(servers)
    before = snapshots(fleet, hosts)

    # --- Check mode: nothing changes, the report lists the work ------------------
    status, output = playbook.run('check', '--check')
    check(status == 2, f'check: ansible-playbook exit {status}, 2 (a host failed)')
    stats = output['stats']
    runs = task_results(output, RUN_TASK)
    for host in hosts:
        failed = stats[host]['failures'] > 0
        check(failed == (host == 'srv92_refused'),
              f'check: {host} failed: {failed} (only srv92_refused should)')
        changed = runs.get(host, {}).get('changed')
        check(changed == (host in ('srv92', 'srv804', 'srv817_locked')),
              f'check: {host} would change: {changed}')
        check('--check' in runs.get(host, {}).get('cmd', []), f'check: {host} ran keldprepc --check')
    command = runs.get('srv804', {}).get('cmd', [])
    check(command[-6:] == ['--release', '8.0.4', '--password-file', 'C:\\KELDPREP\\keldprep-sys.pwd',
                           '--check', '--json'],
          f'check: srv804 takes the release and the password file as given: {command}')
    after = snapshots(fleet, hosts)
    for host in hosts:
        same_snapshot(before[host], after[host], f'check: {host} is unchanged', artifacts)
        check(not (work_dir(fleet.prefixes[host]) / 'keldprep-sys.pwd').exists(),
              f'check: {host} has no password file left')
        check(not (work_dir(fleet.prefixes[host]) / 'keldar.ini').exists(),
              f'check: {host} has no KELDAR.INI')
    rows, page = read_report(artifacts / 'check')
    check(sorted(rows) == sorted(hosts), f'check: the CSV has one row a host: {sorted(rows)}')
    expected = {'srv92': ('changed', '3', '9.2.0.1.0'), 'srv817': ('ok', '0', '8.1.7.0.0'),
                'srv804': ('changed', '3', '8.0.4.0.0'),
                'srv817_locked': ('changed', '3', '8.1.7.0.0'),
                'srv92_refused': ('failed', '1', '')}
    for host, (outcome, code, release) in expected.items():
        row = rows.get(host, {})
        check((row.get('outcome'), row.get('exit code'), row.get('mode')) ==
              (outcome, code, 'check'), f'check: CSV row of {host}: {row}')
        if release:
            check(row.get('release') == release, f'check: {host} release {row.get("release")}')
    for host in ('srv92', 'srv804'):
        row = rows.get(host, {})
        for name in NEEDS_EVERYTHING_WORK:
            check(setting(row, name, 'before').startswith('to fix') and
                  setting(row, name, 'work') != '',
                  f'check: the report lists the work on {name} for {host}: '
                  f'{setting(row, name, "before")!r}, {setting(row, name, "work")!r}')
    for name in NEEDS_EVERYTHING_WORK:
        row = rows.get('srv817', {})
        check(setting(row, name, 'before').startswith('in order') and
              setting(row, name, 'work') == '',
              f'check: srv817 has no work on {name}: {setting(row, name, "before")!r}')
    check('Logon denied!' in rows.get('srv92_refused', {}).get('last error', ''),
          'check: the refused logon is srv92_refused\'s last error')
    check_page(page, rows, 'check')

    # --- The real run -------------------------------------------------------------
    status, output = playbook.run('run')
    check(status == 2, f'run: ansible-playbook exit {status}, 2 (hosts failed)')
    stats = output['stats']
    runs = task_results(output, RUN_TASK)
    fails = task_results(output, FAIL_TASK)
    failing = ('srv817_locked', 'srv92_refused')
    for host in hosts:
        failed = stats[host]['failures'] > 0
        check(failed == (host in failing), f'run: {host} failed: {failed}')
        changed = runs.get(host, {}).get('changed')
        check(changed == (host in ('srv92', 'srv804', 'srv817_locked')),
              f'run: {host} changed: {changed}', awaiting='stop-after-change'
              if host == 'srv817_locked' else None)
        check(not (work_dir(fleet.prefixes[host]) / 'keldprep-sys.pwd').exists(),
              f'run: {host} has no password file left')
    for host in ('srv92', 'srv804'):
        state = instance_state(fleet.prefixes[host])
        check((state.get('status'), state.get('log_mode'), state.get('charset')) ==
              ('open', 'ARCHIVELOG', 'CL8MSWIN1251'), f'run: {host} is prepared: {state}')
        check((work_dir(fleet.prefixes[host]) / 'keldar.ini').exists(),
              f'run: {host} has KELDAR.INI in C:\\KELDPREP')
    unchanged = snapshots(fleet, ['srv817', 'srv92_refused'])
    for host, lines in unchanged.items():
        same_snapshot(before[host], lines, f'run: {host} is unchanged', artifacts)
    locked_message = fails.get('srv817_locked', {}).get('msg', '')
    check('Unsuccessful attempt to add new control file' in locked_message,
          f'run: srv817_locked fails with its error: {locked_message!r}')
    check('after it had changed the server (exit 4)' in locked_message,
          f'run: srv817_locked stopped after a change: {locked_message!r}',
          awaiting='stop-after-change')
    refused_message = fails.get('srv92_refused', {}).get('msg', '')
    check('Logon denied!' in refused_message and 'as it was found' in refused_message,
          f'run: srv92_refused fails with the refused logon: {refused_message!r}')

    rows, page = read_report(artifacts / 'run')
    check(sorted(rows) == sorted(hosts), f'run: the CSV has one row a host: {sorted(rows)}')
    for host, outcome in (('srv92', 'changed'), ('srv817', 'ok'), ('srv804', 'changed'),
                          ('srv817_locked', 'failed'), ('srv92_refused', 'failed')):
        row = rows.get(host, {})
        check((row.get('outcome'), row.get('mode')) == (outcome, 'run'),
              f'run: CSV row of {host}: outcome {row.get("outcome")}, mode {row.get("mode")}')
    for host, release in (('srv92', '9.2.0.1.0'), ('srv804', '8.0.4.0.0')):
        row = rows.get(host, {})
        check(row.get('release') == release and row.get('exit code') == '0',
              f'run: {host} release {row.get("release")}, exit {row.get("exit code")}')
        for name, before_found, after_found in (
                ('character set', 'US7ASCII', 'CL8MSWIN1251'),
                ('ARCHIVELOG mode', 'NOARCHIVELOG', 'ARCHIVELOG'),
                ('NLS_LANG', 'AMERICAN_AMERICA.WE8ISO8859P1', 'AMERICAN_AMERICA.CL8MSWIN1251')):
            check((setting(row, name, 'before'), setting(row, name, 'after')) ==
                  ('to fix: ' + before_found, 'in order: ' + after_found),
                  f'run: {host} {name} before and after: {setting(row, name, "before")!r}, '
                  f'{setting(row, name, "after")!r}')
        for name in NEEDS_EVERYTHING_WORK[2:]:
            check(setting(row, name, 'after').startswith('in order'),
                  f'run: {host} {name} in order after: {setting(row, name, "after")!r}')
    row = rows.get('srv817', {})
    check(row.get('release') == '8.1.7.0.0', f'run: srv817 release {row.get("release")}')
    for name in NEEDS_EVERYTHING_WORK:
        check(setting(row, name, 'before').startswith('in order') and
              setting(row, name, 'after').startswith('in order'),
              f'run: srv817 {name} in order before and after')
    check(rows.get('srv817_locked', {}).get('last error') ==
          'Unsuccessful attempt to add new control file',
          f'run: srv817_locked last error: {rows.get("srv817_locked", {}).get("last error")!r}')
    check(rows.get('srv92_refused', {}).get('last error', '').startswith(
          'Logon denied! Verify user SYS password and try again!'),
          f'run: srv92_refused last error: {rows.get("srv92_refused", {}).get("last error")!r}')
    for host, changed, code, status_word in (
            ('srv92', 'yes', '0', 'open'), ('srv817', 'no', '0', 'open'),
            ('srv817_locked', 'yes', '4', 'open'), ('srv92_refused', 'no', '1', None)):
        row = rows.get(host, {})
        check(row.get('server changed') == changed and row.get('exit code') == code,
              f'run: {host} server changed {row.get("server changed")!r} (expected {changed}), '
              f'exit code {row.get("exit code")} (expected {code})', awaiting='stop-after-change')
        if status_word:
            check(row.get('instance status') == status_word,
                  f'run: {host} instance status {row.get("instance status")!r}',
                  awaiting='stop-after-change')
    summaries = {host: result.get('stdout', '').splitlines()[-1:] for host, result in runs.items()}
    for host, last in summaries.items():
        summary = json.loads(last[0]) if last and last[0].startswith('{') else {}
        check('serverChanged' in summary and 'lastError' in summary,
              f'run: {host} JSON summary has serverChanged and lastError',
              awaiting='stop-after-change')
    check_page(page, rows, 'run')

    # --- A mistake in the inventory: keldprepc refuses its arguments (exit 2) ------
    before_mistake = snapshots(fleet, ['srv817'])['srv817']
    status, output = playbook.run('mistake', '--limit', 'srv817',
                                  '-e', 'keldprep_backup_dir=BACKUP')
    message = task_results(output, FAIL_TASK).get('srv817', {}).get('msg', '')
    check(status == 2 and 'a mistake in this host\'s inventory' in message and
          '--backup-dir must be a full path with a drive letter' in message,
          f'mistake: failed as an inventory mistake: exit {status}, {message!r}')
    rows, _ = read_report(artifacts / 'mistake')
    check(sorted(rows) == ['srv817'] and rows['srv817'].get('exit code') == '2',
          f'mistake: the report has srv817 alone, with exit code 2: {rows}')
    same_snapshot(before_mistake, snapshots(fleet, ['srv817'])['srv817'],
                  'mistake: srv817 is unchanged', artifacts)

    # --- Put back the server that stopped after a change ------------------------
    status, output = playbook.run('restore', '--limit', 'srv817_locked',
                                  '-e', 'keldprep_restore=true')
    restore = task_results(output, RUN_TASK).get('srv817_locked', {})
    check(status == 0 and '--restore' in restore.get('cmd', []) and restore.get('rc') == 0,
          f'restore: srv817_locked put back: exit {status}, keldprepc exit {restore.get("rc")}',
          awaiting='restore')
    status, output = playbook.run('restore-again', '--limit', 'srv817_locked',
                                  '-e', 'keldprep_restore=true')
    again = task_results(output, RUN_TASK).get('srv817_locked', {})
    check(status == 0 and again.get('changed') is False and
          'Nothing to restore' in again.get('stdout', ''),
          f'restore: a second restore has nothing to do: exit {status}', awaiting='restore')
    state = instance_state(fleet.prefixes['srv817_locked'])
    check(state.get('status') == 'open', f'restore: srv817_locked is open: {state.get("status")}',
          awaiting='restore')

    outputs = [p for p in artifacts.rglob('*') if p.is_file() and scratch not in p.parents]
    for host in hosts:
        outputs += [p for p in work_dir(fleet.prefixes[host]).glob('*')
                    if p.name.lower() != 'keldar.ini']
    check_password_hidden(outputs, 'everywhere')


def check_windows_arguments():
    """The Windows hosts' steps cannot run here, and ansible-lint cannot load
    the PowerShell modules to check their arguments: each argument of an
    ansible.windows task is checked against the module's documented options
    (names, required ones, choices of literal values)."""
    import yaml
    documented = {}
    for path in sorted((CONTRIB / 'roles' / 'keldprep' / 'tasks' / 'win_command').glob('*.yml')):
        for task in yaml.safe_load(path.read_text()) or []:
            for module, arguments in task.items():
                if not module.startswith('ansible.windows.'):
                    continue
                if module not in documented:
                    doc = subprocess.run(['ansible-doc', '-j', module], capture_output=True,
                                         text=True)
                    documented[module] = json.loads(doc.stdout)[module]['doc']['options']
                options = documented[module]
                where = f'{path.name}: {task.get("name")}: {module}'
                for name, value in arguments.items():
                    if not check(name in options, f'{where} has no option {name}'):
                        continue
                    choices = options[name].get('choices')
                    literal = isinstance(value, (str, bool)) and '{{' not in str(value)
                    if choices and literal:
                        given = [part.strip() for part in str(value).split(',')]
                        check(all(part in [str(c) for c in choices] for part in given),
                              f'{where}: {name}={value!r} is not among {choices}')
                for name, option in options.items():
                    if option.get('required'):
                        check(name in arguments, f'{where} lacks the required option {name}')
    check(len(documented) >= 4, f'the Windows steps use ansible.windows modules: {sorted(documented)}')


def lint():
    print('== ansible-lint and --syntax-check')
    check_windows_arguments()
    env = dict(os.environ, ANSIBLE_CONFIG=str(CONTRIB / 'ansible.cfg'), ANSIBLE_NOCOLOR='1',
               NO_COLOR='1')
    done = subprocess.run(['ansible-lint', '--nocolor'], cwd=CONTRIB, env=env,
                          capture_output=True, text=True)
    check(done.returncode == 0, f'ansible-lint: exit {done.returncode}\n{done.stdout}{done.stderr}')
    for playbook in ('site.yml', 'fleet_report.yml'):
        done = subprocess.run(['ansible-playbook', '--syntax-check', playbook], cwd=CONTRIB,
                              env=env, capture_output=True, text=True)
        check(done.returncode == 0,
              f'--syntax-check {playbook}: exit {done.returncode}\n{done.stdout}{done.stderr}')


if __name__ == '__main__':
    sys.exit(main())
